import type { ArticleRecord, Guide, PracticeSet } from '../formats';
import { guides } from '../guides/records';
import { practiceSets } from '../practice-sets/records';

export { guideSummaries } from '../guides/summaries';
export { practiceSetSummaries } from '../practice-sets/summaries';

/** The key under which a record is registered: its file name in the article data folder. */
export const registryKey = (slug: string) => `../artikel/data/${slug}.json`;

function buildRegistry(records: readonly ArticleRecord[]): ReadonlyMap<string, ArticleRecord> {
  const registry = new Map<string, ArticleRecord>();
  for (const record of records) {
    // Pages find records by slug alone, so two records sharing one would hide each other.
    if (registry.has(registryKey(record.slug))) throw new Error(`Two articles share the slug ${record.slug}`);
    registry.set(registryKey(record.slug), record);
  }
  return registry;
}

/** Every article record compiled into the interface, by key. */
export const articleRegistry: ReadonlyMap<string, ArticleRecord> = buildRegistry([...practiceSets, ...guides]);

const isGuide = (record: ArticleRecord): record is Guide => 'jenis' in record && record.jenis === 'panduan';

/** The practice set of that slug; nothing for a guide's slug or an unknown one. */
export function findPracticeSet(slug: string): PracticeSet | undefined {
  const record = articleRegistry.get(registryKey(slug));
  return record && !('jenis' in record) ? record : undefined;
}

/** The guide of that slug; nothing for a practice set's slug or an unknown one. */
export function findGuide(slug: string): Guide | undefined {
  const record = articleRegistry.get(registryKey(slug));
  return record && isGuide(record) ? record : undefined;
}
