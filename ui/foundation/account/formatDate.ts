const FORMAT = new Intl.DateTimeFormat('id-ID', { dateStyle: 'full', timeStyle: 'short' });

/** A service date-time in Indonesian, "-" when missing; an unreadable value is shown as sent. */
export function formatDateTime(value: unknown): string {
  if (typeof value !== 'string' || value === '') return '-';
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : FORMAT.format(date);
}
