import { Brain, Target } from 'lucide-react';
import { Link } from 'react-router';
import { CatalogFrame } from '../catalog/CatalogFrame';
import { SubjectBrowser } from '../catalog/SubjectBrowser';
import { useCatalog } from '../catalog/useCatalog';
import { CollectionsTip } from './CollectionsTip';
import { SectionHeading } from './SectionHeading';

/** The visitor's home: what Lumra offers, the catalog and the way in. */
export function Welcome() {
  const catalog = useCatalog();
  return (
    <section className="learning-page welcome">
      <header className="page-heading with-actions">
        <div>
          <p className="eyebrow">RUANG BELAJAR</p>
          <h1>Selamat datang di Lumra</h1>
          <p className="lede">Mulai sesi, jelajahi materi, dan bangun ritme belajar Anda.</p>
        </div>
        <Link to="/login" className="btn primary">
          Masuk ke akun
        </Link>
      </header>

      <div className="dashboard-columns">
        <div className="dashboard-main">
          <SectionHeading title="Jelajahi pelajaran" text="Pilih materi yang ingin Anda pelajari." linkTo="/katalog"
            linkLabel="Lihat semua" />
          <CatalogFrame catalog={catalog}>
            <SubjectBrowser subjects={catalog.subjects ?? []} user={null} compact />
          </CatalogFrame>

          <div className="mode-panels">
            <div className="panel">
              <Brain size={20} aria-hidden="true" />
              <h3>Hafalan terjadwal</h3>
              <p className="muted">
                Ingat terlebih dahulu, buka jawaban, lalu beri penilaian. Jadwal ulasan mengikuti ingatan Anda.
              </p>
            </div>
            <div className="panel">
              <Target size={20} aria-hidden="true" />
              <h3>Latihan adaptif</h3>
              <p className="muted">
                Pilih jawaban dan lihat hasilnya. Latihan berikutnya mengikuti jenis soal yang perlu diperkuat.
              </p>
            </div>
          </div>
        </div>

        <aside className="dashboard-side" aria-label="Langkah berikutnya">
          <div className="panel">
            <p className="eyebrow">LANGKAH BERIKUTNYA</p>
            <h2>Ruang Anda sendiri</h2>
            <Link to="/register" className="btn primary">
              Buat akun
            </Link>
          </div>
          <CollectionsTip
            title="Belajar dengan materi sendiri"
            text="Kelola koleksi pribadi dan susun soal dari materi Anda melalui Soal Saya."
          />
          <p className="shortcut-hint">
            <kbd>Ctrl</kbd> + <kbd>K</kbd> <span>Berpindah halaman dengan cepat</span>
          </p>
        </aside>
      </div>
    </section>
  );
}
