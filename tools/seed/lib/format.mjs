// Indonesian number writing, shared by generators and checks so that a
// recomputed answer can be compared with the option text it should match.

export function groupThousands(n) {
  const sign = n < 0 ? '-' : '';
  const digits = String(Math.abs(n));
  return sign + digits.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

// Whole numbers or decimals with a comma: 12,5 ; 1.250,75
export function formatNumber(n) {
  if (!Number.isFinite(n)) throw new Error(`not a number: ${n}`);
  const rounded = Math.round(n * 1000) / 1000;
  const [whole, frac] = String(Math.abs(rounded)).split('.');
  const sign = rounded < 0 ? '-' : '';
  return sign + groupThousands(Number(whole)) + (frac ? ',' + frac : '');
}

export function rupiah(n) {
  if (!Number.isInteger(n)) throw new Error(`rupiah amount must be whole: ${n}`);
  return 'Rp' + groupThousands(n);
}

// The same number inside TeX: the comma needs braces or KaTeX spaces it.
export function texNumber(n) {
  return formatNumber(n).replace(',', '{,}');
}

export function gcd(a, b) {
  a = Math.abs(a);
  b = Math.abs(b);
  while (b) [a, b] = [b, a % b];
  return a;
}

// A reduced fraction as TeX: whole numbers stay whole, negatives lead with a minus.
export function texFraction(num, den) {
  if (den === 0) throw new Error('zero denominator');
  if (den < 0) [num, den] = [-num, -den];
  const g = gcd(num, den) || 1;
  num /= g;
  den /= g;
  if (den === 1) return String(num);
  return (num < 0 ? '-' : '') + `\\frac{${Math.abs(num)}}{${den}}`;
}

// A polynomial from its coefficients, highest power first, as TeX.
export function texPolynomial(coefficients, variable = 'x') {
  const degree = coefficients.length - 1;
  let out = '';
  coefficients.forEach((c, i) => {
    if (c === 0) return;
    const power = degree - i;
    const abs = Math.abs(c);
    const coef = abs === 1 && power > 0 ? '' : String(abs);
    const term = coef + (power === 0 ? '' : power === 1 ? variable : `${variable}^${power}`);
    if (out === '') out = (c < 0 ? '-' : '') + term;
    else out += (c < 0 ? ' - ' : ' + ') + term;
  });
  return out === '' ? '0' : out;
}
