import type { PracticeSet } from '../formats';

// The spatial practice sets in family order; filled in by the practice-set content.
export const practiceSets: readonly PracticeSet[] = [];
