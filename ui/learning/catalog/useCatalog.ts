import { useCallback, useEffect, useRef, useState } from 'react';
import { apiClient } from '../../foundation/apiClient';
import type { Subject } from './subjects';

export const CATALOG_FAILED = 'Katalog belum dapat dimuat. Periksa koneksi lalu coba lagi.';

export interface CatalogState {
  subjects: Subject[] | null;
  error: string;
  retry(): void;
}

/** The public catalog; a failure always shows the same sentence, whatever the service said. */
export function useCatalog(): CatalogState {
  const [subjects, setSubjects] = useState<Subject[] | null>(null);
  const [error, setError] = useState('');
  const current = useRef(0);

  const load = useCallback(async () => {
    const run = ++current.current;
    setError('');
    try {
      const result = await apiClient.get<{ pelajaran?: Subject[] }>('/katalog');
      if (run !== current.current) return;
      const list = result.data?.data?.pelajaran;
      setSubjects(Array.isArray(list) ? list : []);
    } catch {
      if (run === current.current) setError(CATALOG_FAILED);
    }
  }, []);

  useEffect(() => {
    void load();
    // Leaving the screen makes any answer still on its way stale.
    return () => {
      current.current += 1;
    };
  }, [load]);

  return { subjects, error, retry: () => void load() };
}
