import { afterEach, describe, expect, it } from 'vitest';
import { formatArticleDate } from './formatArticleDate';

const savedZone = process.env.TZ;
afterEach(() => {
  process.env.TZ = savedZone;
});

describe('formatArticleDate', () => {
  // Zones far on both sides of UTC: a date read or written in local time would move a day there.
  it.each([
    ['UTC', 0],
    ['Asia/Jakarta', -420],
    ['Pacific/Kiritimati', -840],
    ['Pacific/Pago_Pago', 660],
    ['America/Los_Angeles', 420],
  ])('keeps the calendar date in %s', (zone, offset) => {
    process.env.TZ = zone;
    // The zone really is in force for this process (otherwise the case proves nothing).
    expect(new Date(Date.UTC(2026, 9, 18)).getTimezoneOffset()).toBe(offset);
    expect(formatArticleDate('2026-10-18')).toBe('18 Oktober 2026');
    expect(formatArticleDate('2026-01-01')).toBe('1 Januari 2026');
    expect(formatArticleDate('2025-12-31')).toBe('31 Desember 2025');
  });

  it.each([
    ['2026-09-25', '25 September 2026'],
    ['2026-02-05', '5 Februari 2026'],
    ['2026-03-09', '9 Maret 2026'],
    ['2026-05-20', '20 Mei 2026'],
    ['2026-08-17', '17 Agustus 2026'],
    ['2024-02-29', '29 Februari 2024'],
  ])('writes %s as %s', (iso, text) => {
    expect(formatArticleDate(iso)).toBe(text);
  });

  it.each(['', '18-10-2026', '2026-13-01', '2026-02-30', '2026-10-18T00:00:00Z', 'kemarin'])('leaves %j as it is', (text) => {
    expect(formatArticleDate(text)).toBe(text);
  });
});
