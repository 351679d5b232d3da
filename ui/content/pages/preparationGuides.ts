// The eight preparation guides as the subject pages link to them, in guide order.
import { guidePath, type InAppLink } from '../formats';
import { guideSummaries } from '../guides/summaries';

export const PREPARATION_GUIDES = guideSummaries.map(({ slug, title }) => ({ slug, title }));

/** The link to a guide by its place in guide order (1 to 8). */
export function guideLink(position: number): InAppLink {
  const guide = PREPARATION_GUIDES[position - 1];
  return { label: guide.title, path: guidePath(guide.slug) };
}
