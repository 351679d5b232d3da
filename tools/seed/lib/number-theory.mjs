import { gcd } from './format.mjs';

export const lcm = (a, b) => (a / gcd(a, b)) * b;

export function primeFactors(n) {
  const out = new Map();
  for (let p = 2; p * p <= n; p++) {
    while (n % p === 0) {
      out.set(p, (out.get(p) ?? 0) + 1);
      n /= p;
    }
  }
  if (n > 1) out.set(n, (out.get(n) ?? 0) + 1);
  return out;
}

// 72 -> "2^3 \times 3^2"
export function texFactorisation(n) {
  return [...primeFactors(n)].map(([p, k]) => (k === 1 ? `${p}` : `${p}^${k}`)).join(' \\times ');
}
