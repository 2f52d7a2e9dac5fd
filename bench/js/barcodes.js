// Barcodes and typeable lines of N Bradesco titles with an independent JavaScript boleto
// library, for the throughput comparison of bench/run. Prints titles per second.
const { Boleto } = require('node-boleto');
const n = parseInt(process.argv[2] || '100000', 10);
const due = new Date(2027, 0, 15);
let sink = 0;
const start = process.hrtime.bigint();
for (let i = 1; i <= n; i++) {
  const b = new Boleto({
    banco: 'bradesco', data_emissao: due, data_vencimento: due, valor: 10000 + (i % 50000),
    nosso_numero: String(i % 1000000), numero_documento: 'NF' + i, cedente: 'Empresa',
    cedente_cnpj: '11222333000181', agencia: '1234', codigo_cedente: '12345', carteira: '09'
  });
  sink += b.barcode_data.length + b.linha_digitavel.length;
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
if (sink === 0) throw new Error('nothing computed');
console.log(Math.round(n / seconds));
