const MONTHS = [
  'Januari', 'Februari', 'Maret', 'April', 'Mei', 'Juni',
  'Juli', 'Agustus', 'September', 'Oktober', 'November', 'Desember',
];

/**
 * An ISO calendar date ("2026-10-18") written the Indonesian way ("18 Oktober 2026").
 * The date is read as midnight UTC and written in UTC, so the reader's time zone never
 * moves it to the day before or after. Text that is not such a date comes back as it is.
 */
export function formatArticleDate(iso: string): string {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(iso)) return iso;
  const date = new Date(`${iso}T00:00:00Z`);
  // A day past the month's end (2026-02-30) would otherwise roll over into the next month.
  if (Number.isNaN(date.getTime()) || date.toISOString().slice(0, 10) !== iso) return iso;
  return `${date.getUTCDate()} ${MONTHS[date.getUTCMonth()]} ${date.getUTCFullYear()}`;
}
