// What lists and links show of the ten sets, in family order: everything but the questions,
// their count and range, and the dates.
import type { PracticeSetSummary } from '../formats';
import { practiceSets } from './records';

export const practiceSetSummaries: readonly PracticeSetSummary[] = practiceSets.map(
  ({ slug, family, nama, title, description, h1, intro, metode, kesalahanUmum, faq }) => ({
    slug,
    family,
    nama,
    title,
    description,
    h1,
    intro,
    metode,
    kesalahanUmum,
    faq,
  }),
);
