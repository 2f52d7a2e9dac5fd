-- Demo database for wexoboleto-batch: the integration table the ERP fills and the ERP's
-- receivables table that receives each nosso número. Build it with
--   sqlite3 automacao.sqlite < examples/automacao.sql
-- and put automacao.sqlite in the program folder (the embedded default of both aliases).

DROP TABLE IF EXISTS zirovuzudadadavizWEXO;
CREATE TABLE zirovuzudadadavizWEXO (
  SEQUENCIA      REAL,
  BANCO          VARCHAR(3),
  AGENCIA        VARCHAR(20),
  DIGITO_AGENCIA VARCHAR(1),
  NUMERO_CONTA   VARCHAR(20),
  DIGITO_CONTA   VARCHAR(1),
  DOCUMENTO      VARCHAR(20),
  CARTEIRA       VARCHAR(10),
  CONVENIO       VARCHAR(10),
  NOSSO_NRO      VARCHAR(20),
  INSTRUCOES     TEXT,
  VALOR          REAL,
  NOME_SACADO    VARCHAR(40),
  CPF_CNPJ       VARCHAR(20),
  ENDERECO       VARCHAR(40),
  BAIRRO         VARCHAR(20),
  CIDADE         VARCHAR(30),
  UF             VARCHAR(2),
  CEP            VARCHAR(20),
  EMAIL          VARCHAR(20),
  VALOR_MORA     REAL,
  VALOR_DESCONTO REAL,
  TIPO           VARCHAR(1),
  NOME_EMPRESA   VARCHAR(40),
  F_J            VARCHAR(1),
  CNPJ_EMPRESA   VARCHAR(20),
  VENCIMENTO     DATE,
  DATA_NOTA      DATE,
  DT_PROTESTO    DATE,
  GERAR_CARNE    VARCHAR(1),
  NUM_PARCELAS   INTEGER,
  VALOR_MULTA    REAL,
  NUM_ARQUIVO    INTEGER
);

DROP TABLE IF EXISTS CTARECEB;
CREATE TABLE CTARECEB (
  DOCUMENTO  VARCHAR(20) NOT NULL,
  VENCTO     DATE        NOT NULL,
  CLIENTE    VARCHAR(40),
  VALOR      REAL,
  NOSSO_NRO  VARCHAR(20),
  COMPH_CX   VARCHAR(20),
  PRIMARY KEY (DOCUMENTO, VENCTO)
);

-- Distribuidora Ipê Amarelo, account 12345-6 at agency 3064-8 of Banco do Brasil, agreement
-- 2345678, wallet 17. TIPO "R" on the last row: the run writes the CNAB 240 remittance
-- numbered 12.
INSERT INTO zirovuzudadadavizWEXO VALUES
 (1, '001', '3064', '8', '12345', '6', '20481', '17', '2345678', '101',
  'Não receber após 30 dias do vencimento.', 1250.00,
  'José Antônio Gonçalves', '123.456.789-09', 'Rua Marechal Deodoro, 412', 'Centro',
  'Tatuí', 'SP', '18270-000', 'jose@exemplo.com.br', 2, 0, 'R',
  'Distribuidora Ipê Amarelo Ltda', 'J', '11.222.333/0001-81',
  '2027-01-15', '2026-12-15', NULL, 'N', 0, 2, 12),
 (2, '001', '3064', '8', '12345', '6', '20482', '17', '2345678', '102',
  NULL, 389.90,
  'Márcia Conceição Araújo', '987.654.321-00', 'Avenida São Sebastião, 1500', 'Jardim Paulista',
  'São Paulo', 'SP', '01430-001', NULL, 2, 10.00, 'R',
  'Distribuidora Ipê Amarelo Ltda', 'J', '11.222.333/0001-81',
  '2027-01-20', '2026-12-15', NULL, 'N', 0, 0, 12),
 (3, '001', '3064', '8', '12345', '6', '20490/1', '17', '2345678', '103',
  'Parcela 1 de 3', 500.00,
  'Padaria São Jorge Ltda', '45.678.901/0001-75', 'Travessa da Conceição, 77', 'Bela Vista',
  'Sorocaba', 'SP', '18035-420', 'compras@saojorge.com', 1, 0, 'R',
  'Distribuidora Ipê Amarelo Ltda', 'J', '11.222.333/0001-81',
  '2027-01-10', '2026-12-15', NULL, 'S', 3, 2, 12),
 (4, '001', '3064', '8', '12345', '6', '20490/2', '17', '2345678', '104',
  'Parcela 2 de 3', 500.00,
  'Padaria São Jorge Ltda', '45.678.901/0001-75', 'Travessa da Conceição, 77', 'Bela Vista',
  'Sorocaba', 'SP', '18035-420', 'compras@saojorge.com', 1, 0, 'R',
  'Distribuidora Ipê Amarelo Ltda', 'J', '11.222.333/0001-81',
  '2027-02-10', '2026-12-15', NULL, 'S', 3, 2, 12),
 (5, '001', '3064', '8', '12345', '6', '20490/3', '17', '2345678', '105',
  'Parcela 3 de 3', 500.00,
  'Padaria São Jorge Ltda', '45.678.901/0001-75', 'Travessa da Conceição, 77', 'Bela Vista',
  'Sorocaba', 'SP', '18035-420', 'compras@saojorge.com', 1, 0, 'R',
  'Distribuidora Ipê Amarelo Ltda', 'J', '11.222.333/0001-81',
  '2027-03-10', '2026-12-15', NULL, 'S', 3, 2, 12);

-- The optional column PIX_COPIA_COLA: the copia e cola the bank returned for the first title
-- (its amount is the title's value); a boleto printed for it carries the PIX QR code.
ALTER TABLE zirovuzudadadavizWEXO ADD COLUMN PIX_COPIA_COLA VARCHAR(512);
UPDATE zirovuzudadadavizWEXO SET PIX_COPIA_COLA =
  '00020101021226760014br.gov.bcb.pix2554pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca2552040000530398654071250.005802BR5924DISTRIBUIDORA IPE AMAREL6005TATUI62070503***6304EC25'
  WHERE SEQUENCIA = 1;

-- The ERP's receivables behind those rows; the batch fills NOSSO_NRO and COMPH_CX.
INSERT INTO CTARECEB (DOCUMENTO, VENCTO, CLIENTE, VALOR) VALUES
 ('20481',   '2027-01-15', 'José Antônio Gonçalves',  1250.00),
 ('20482',   '2027-01-20', 'Márcia Conceição Araújo', 389.90),
 ('20490/1', '2027-01-10', 'Padaria São Jorge Ltda',  500.00),
 ('20490/2', '2027-02-10', 'Padaria São Jorge Ltda',  500.00),
 ('20490/3', '2027-03-10', 'Padaria São Jorge Ltda',  500.00),
 ('19877',   '2026-11-30', 'Armazém Boa Esperança',   740.00);
