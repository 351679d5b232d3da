import type { ReactNode } from 'react';
import type { CatalogState } from './useCatalog';
import { InlineLoader } from '../../foundation/frame/InlineLoader';

/** The loader's error with a retry, a loading state, or the content once the subjects are there. */
export function CatalogFrame({ catalog, children }: { catalog: CatalogState; children: ReactNode }) {
  if (catalog.error) {
    return (
      <div className="alert alert-danger catalog-error" role="alert">
        <span>{catalog.error}</span>
        <button type="button" onClick={catalog.retry}>
          Coba lagi
        </button>
      </div>
    );
  }
  if (catalog.subjects) return <>{children}</>;
  return (
    <InlineLoader text="Memuat katalog…" />
  );
}
