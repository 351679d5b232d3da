import { useRequiredAuth } from '../../foundation/auth/AuthProvider';
import { CatalogFrame } from './CatalogFrame';
import { SubjectBrowser } from './SubjectBrowser';
import { useCatalog } from './useCatalog';

export function CatalogPage() {
  const { user } = useRequiredAuth();
  const catalog = useCatalog();
  return (
    <section className="learning-page">
      <header className="page-heading">
        <p className="eyebrow">PERPUSTAKAAN</p>
        <h1>Katalog belajar</h1>
        <p className="lede">Temukan pelajaran dan topik untuk sesi Anda berikutnya.</p>
      </header>
      <CatalogFrame catalog={catalog}>
        <SubjectBrowser subjects={catalog.subjects ?? []} user={user} />
      </CatalogFrame>
    </section>
  );
}
