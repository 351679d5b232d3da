import type { PracticeSetSummary } from '../formats';

// What lists of the spatial practice sets need, in family order; filled in with the sets.
export const practiceSetSummaries: readonly PracticeSetSummary[] = [];
