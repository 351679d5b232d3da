// Independent answers for the numerical-reasoning generators: series by
// closed forms where one exists, word problems from their givens.
import assert from 'node:assert/strict';
import { formatNumber, rupiah } from '../lib/format.mjs';

function term(p, n) {
  switch (p.rule) {
    case 'aritmetika': return p.start + n * p.diff;
    case 'geometri': return p.start * (p.num / p.den) ** n;
    case 'selisih_bertingkat': return p.start + n * p.d0 + (p.dd * n * (n - 1)) / 2;
    case 'selisih_kali': return p.start + (p.d0 * (p.k ** n - 1)) / (p.k - 1);
    case 'fibonacci': {
      let [x, y] = [p.a, p.b];
      for (let i = 0; i < n; i++) [x, y] = [y, x + y];
      return x;
    }
    case 'selang_seling': return n % 2 === 0 ? p.a + (n / 2) * p.da : p.b + ((n - 1) / 2) * p.db;
    case 'operasi_bergantian': {
      let v = p.start;
      for (let i = 1; i <= n; i++) v = i % 2 === 1 ? v * p.mul : v + p.add;
      return v;
    }
    case 'kuadrat': return (p.from + n) ** 2 + p.offset;
    default: throw new Error(`no closed form for ${p.rule}`);
  }
}

// '12,5%' -> 0.125, '3/8' -> 0.375, '1,5' -> 1.5
function factor(text) {
  if (text.includes('/')) {
    const [a, b] = text.split('/').map(Number);
    return a / b;
  }
  const value = Number(text.replace('%', '').replace(',', '.'));
  return text.endsWith('%') ? value / 100 : value;
}

export const solvers = {
  'numerik.hitung_cepat': ({ bilangan, n }) => formatNumber(Math.round(factor(bilangan) * n * 1e6) / 1e6),
  'numerik.deret_angka': (p, card) => {
    const shown = Array.from({ length: p.shown }, (_, n) => formatNumber(term(p, n)));
    assert.ok(card.stem.includes(`${shown.join(', ')}, …`), `${card.key}: stem shows the series terms`);
    return formatNumber(term(p, p.shown));
  },
  'numerik.soal_cerita': (p) => {
    switch (p.kind) {
      case 'diskon': return rupiah(Math.round(p.harga * (1 - p.d / 100)));
      case 'diskon_bertingkat': return rupiah(Math.round(p.harga * (1 - p.d1 / 100) * (1 - p.d2 / 100)));
      case 'untung': return `${formatNumber(((p.jual - p.beli) * 100) / p.beli)}%`;
      case 'perbandingan': return rupiah((p.total / (p.p + p.q)) * p.p);
      case 'papasan': return `${formatNumber((p.jarak * 60) / (p.v1 + p.v2))} menit`;
      case 'kerja_bersama': return `${formatNumber(1 / (1 / p.a + 1 / p.b))} hari`;
      case 'rata_rata': return formatNumber(p.n * p.mean - p.known.reduce((s, v) => s + v, 0));
      default: throw new Error(`unknown story ${p.kind}`);
    }
  },
};
