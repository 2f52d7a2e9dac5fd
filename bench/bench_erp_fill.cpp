// Sets up a database server for the batch benchmark, through the same Qt SQL drivers the batch
// uses: the integration table with N Banco do Brasil rows (the demo's first title numbered
// 1..N, DOCUMENTO "B<n>", each with a payer of its own) and CTARECEB with the receivable behind
// each row, keyed by DOCUMENTO and VENCTO as an ERP keys it. With --stored instead of N it prints
// how many receivables hold a nosso número, so bench/run can tell that every write-back reached the
// server.
//   bench_erp_fill DRIVER HOST PORT DATABASE USER N|--stored   (password: WEXO_BENCH_PASSWORD)
#include <QCoreApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The integration table's columns; REAL and TEXT become the server's own types.
constexpr const char* kColumns[] = {"SEQUENCIA REAL",           "BANCO VARCHAR(3)",
                                    "AGENCIA VARCHAR(20)",      "DIGITO_AGENCIA VARCHAR(1)",
                                    "NUMERO_CONTA VARCHAR(20)", "DIGITO_CONTA VARCHAR(1)",
                                    "DOCUMENTO VARCHAR(20)",    "CARTEIRA VARCHAR(10)",
                                    "CONVENIO VARCHAR(10)",     "NOSSO_NRO VARCHAR(20)",
                                    "INSTRUCOES TEXT",          "VALOR REAL",
                                    "NOME_SACADO VARCHAR(40)",  "CPF_CNPJ VARCHAR(20)",
                                    "ENDERECO VARCHAR(40)",     "BAIRRO VARCHAR(20)",
                                    "CIDADE VARCHAR(30)",       "UF VARCHAR(2)",
                                    "CEP VARCHAR(20)",          "EMAIL VARCHAR(20)",
                                    "VALOR_MORA REAL",          "VALOR_DESCONTO REAL",
                                    "TIPO VARCHAR(1)",          "NOME_EMPRESA VARCHAR(40)",
                                    "F_J VARCHAR(1)",           "CNPJ_EMPRESA VARCHAR(20)",
                                    "VENCIMENTO DATE",          "DATA_NOTA DATE",
                                    "DT_PROTESTO DATE",         "GERAR_CARNE VARCHAR(1)",
                                    "NUM_PARCELAS INTEGER",     "VALOR_MULTA REAL",
                                    "NUM_ARQUIVO INTEGER"};

const QDate kDue(2027, 1, 15);

// Row n of the integration table, in the columns' order. Each row has a payer of its own (name,
// CPF, street and e-mail), as an ERP's table has.
QVariantList IntegrationRow(int n) {
    const QString number = QString::number(n);
    return {n,
            "001",
            "3064",
            "8",
            "12345",
            "6",
            "B" + number,
            "17",
            "2345678",
            number,
            QString::fromUtf8("Não receber após 30 dias do vencimento."),
            1250.0,
            QString::fromUtf8("José Antônio Gonçalves ") + number,
            QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0')),
            "Rua das Palmeiras, " + number,
            "Centro",
            QString::fromUtf8("Tatuí"),
            "SP",
            "18270-000",
            "c" + number + "@exemplo.com",
            2.0,
            0.0,
            "R",
            QString::fromUtf8("Distribuidora Ipê Amarelo Ltda"),
            "J",
            "11.222.333/0001-81",
            kDue,
            QDate(2026, 12, 15),
            QVariant(QMetaType(QMetaType::QDate)),
            "N",
            0,
            2.0,
            12};
}

[[noreturn]] void Fail(const std::string& what, const QSqlError& error) {
    std::cerr << "bench_erp_fill: " << what << ": " << error.text().toStdString() << "\n";
    std::exit(1);
}

void Exec(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql)) Fail(sql.toStdString(), q.lastError());
}

void Fill(QSqlDatabase& db, const QString& driver, int rows) {
    const bool firebird = driver == "QIBASE";
    QSqlQuery q(db);
    // Left from an earlier run on the same server; absent on a fresh one.
    q.exec("drop table zirovuzudadadavizWEXO");
    q.exec("drop table CTARECEB");
    QStringList columns;
    for (const char* c : kColumns) {
        columns << QString::fromLatin1(c)
                       .replace("REAL", "DOUBLE PRECISION")
                       .replace("TEXT", firebird ? "BLOB SUB_TYPE TEXT" : "TEXT");
    }
    Exec(q, "create table zirovuzudadadavizWEXO (" + columns.join(", ") + ")");
    Exec(q,
         "create table CTARECEB (DOCUMENTO VARCHAR(20) not null, VENCTO DATE not null, CLIENTE "
         "VARCHAR(40), VALOR DOUBLE PRECISION, NOSSO_NRO VARCHAR(20), COMPH_CX VARCHAR(20), "
         "primary key (DOCUMENTO, VENCTO))");
    if (!db.transaction()) Fail("transaction", db.lastError());
    QStringList marks;
    for (std::size_t i = 0; i < std::size(kColumns); ++i)
        marks << "?";
    QSqlQuery row(db);
    QSqlQuery receivable(db);
    if (!row.prepare("insert into zirovuzudadadavizWEXO values (" + marks.join(", ") + ")")) {
        Fail("insert", row.lastError());
    }
    if (!receivable.prepare(
            "insert into CTARECEB (DOCUMENTO, VENCTO, CLIENTE, VALOR) values (?, ?, ?, ?)")) {
        Fail("insert", receivable.lastError());
    }
    for (int n = 1; n <= rows; ++n) {
        const QVariantList values = IntegrationRow(n);
        for (const QVariant& v : values)
            row.addBindValue(v);
        if (!row.exec()) Fail("insert row " + std::to_string(n), row.lastError());
        receivable.addBindValue(values[6]);
        receivable.addBindValue(kDue);
        receivable.addBindValue(values[12]);
        receivable.addBindValue(values[11]);
        if (!receivable.exec())
            Fail("insert receivable " + std::to_string(n), receivable.lastError());
    }
    if (!db.commit()) Fail("commit", db.lastError());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: bench_erp_fill DRIVER HOST PORT DATABASE USER N|--stored\n";
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString driver = QString::fromLocal8Bit(argv[1]);
    const char* password = std::getenv("WEXO_BENCH_PASSWORD");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, "fill");
        db.setHostName(QString::fromLocal8Bit(argv[2]));
        db.setPort(std::atoi(argv[3]));
        db.setDatabaseName(QString::fromLocal8Bit(argv[4]));
        db.setUserName(QString::fromLocal8Bit(argv[5]));
        db.setPassword(QString::fromLocal8Bit(password != nullptr ? password : ""));
        if (driver == "QIBASE") db.setConnectOptions("ISC_DPB_LC_CTYPE=UTF8");
        if (!db.open()) Fail("connect", db.lastError());
        if (std::string(argv[6]) == "--stored") {
            QSqlQuery q(db);
            Exec(q, "select count(*) from CTARECEB where NOSSO_NRO is not null");
            q.next();
            std::cout << q.value(0).toLongLong() << "\n";
        } else {
            Fill(db, driver, std::atoi(argv[6]));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fill");
    return 0;
}
