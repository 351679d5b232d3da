import type { GuideSummary } from '../formats';
import { guides } from './records';

/** What lists and links need of the guides, in guide order: everything but the dates. */
export const guideSummaries: readonly GuideSummary[] = guides.map(
  ({ slug, nama, title, description, h1, intro, bagian, faq }) => ({ slug, nama, title, description, h1, intro, bagian, faq }),
);
