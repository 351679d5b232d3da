import { useState } from 'react';

// One sign-in attempt at a time: clears the form's error, marks the attempt busy while it
// runs, and shows its failure as the text `failureText` makes of it.
export function useAttempt(setError: (text: string) => void) {
  const [busy, setBusy] = useState(false);
  async function attempt(work: () => Promise<void>, failureText: (failure: unknown) => string) {
    setError('');
    setBusy(true);
    try {
      await work();
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(false);
    }
  }
  return [busy, attempt] as const;
}
