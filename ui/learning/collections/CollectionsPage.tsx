import { useEffect, useRef, useState, type FormEvent } from 'react';
import { Link, useNavigate } from 'react-router';
import { apiClient } from '../../foundation/apiClient';
import { InlineLoader } from '../../foundation/frame/InlineLoader';
import { serviceMessage } from '../../foundation/serviceMessage';
import { modeName, type CollectionList, type CollectionSummary, type StudyMode } from './collections';

const LOAD_FAILED = 'Koleksi soal belum dapat dimuat.';
const CREATE_FAILED = 'Koleksi belum dapat dibuat.';

const MODES: { value: StudyMode; name: string; text: string }[] = [
  {
    value: 'hafalan',
    name: 'Hafalan',
    text: 'Anda mencoba mengingat jawaban dulu, lalu menilai seberapa ingat. Cocok untuk kosakata dan definisi.',
  },
  {
    value: 'latihan',
    name: 'Latihan',
    text: 'pilihan ganda yang langsung dinilai benar atau salah. Cocok untuk soal hitungan dan psikotes.',
  },
];

/** "Soal Saya": the learner's collections and the form for a new one. */
export function CollectionsPage() {
  const [list, setList] = useState<{ items: CollectionSummary[]; limit: number | null } | null>(null);
  const [loadError, setLoadError] = useState('');
  const [name, setName] = useState('');
  const [mode, setMode] = useState<StudyMode>('hafalan');
  const [creating, setCreating] = useState(false);
  const [createError, setCreateError] = useState('');
  const inFlight = useRef(false);
  const navigate = useNavigate();

  useEffect(() => {
    let live = true;
    apiClient
      .get<CollectionList>('/soal-saya')
      .then((result) => {
        if (!live) return;
        const data = result.data?.data ?? {};
        const limit = typeof data.batas_koleksi === 'number' ? data.batas_koleksi : null;
        setList({ items: Array.isArray(data.koleksi) ? data.koleksi : [], limit });
      })
      .catch((failure: unknown) => {
        if (live) setLoadError(serviceMessage(failure) || LOAD_FAILED);
      });
    return () => {
      live = false;
    };
  }, []);

  async function create(event: FormEvent) {
    event.preventDefault();
    if (inFlight.current) return;
    inFlight.current = true;
    setCreating(true);
    setCreateError('');
    try {
      const result = await apiClient.post<{ id?: number }>('/soal-saya', { name, study_mode: mode });
      const id = result.data?.data?.id;
      if (id !== undefined && id !== null) navigate(`/soal-saya/${encodeURIComponent(String(id))}`);
    } catch (failure) {
      setCreateError(serviceMessage(failure) || CREATE_FAILED);
    } finally {
      inFlight.current = false;
      setCreating(false);
    }
  }

  if (loadError) return <div className="alert alert-danger" role="alert">{loadError}</div>;
  if (!list) return <InlineLoader text="Memuat…" />;

  const atLimit = list.limit !== null && list.items.length >= list.limit;
  return (
    <section className="learning-page collections-page">
      <header className="page-heading">
        <span className="badge badge-accent">Soal Saya</span>
        <h1>Buat soal sendiri</h1>
        <p className="lede">
          Susun koleksi soal Anda sendiri, lalu pelajari dengan jadwal ulang dan latihan yang sama seperti soal Lumra.
          Koleksi hanya terlihat oleh Anda. Soal yang bagus bisa Anda ajukan ke bank soal Lumra untuk ditinjau admin.
        </p>
      </header>
      <div className="topic-grid collection-grid">
        {list.items.map((item) => (
          <Link key={item.id} className="topic-card collection-card" to={`/soal-saya/${encodeURIComponent(String(item.id))}`}>
            <strong className="topic-name">{item.name}</strong>
            <span className="collection-badges">
              <span className="badge badge-accent">{modeName(item.study_mode)}</span>
              <span className="badge">{item.card_count ?? 0} soal</span>
            </span>
          </Link>
        ))}
      </div>
      <section className="panel collection-new" aria-labelledby="koleksi-baru">
        <h2 id="koleksi-baru">Koleksi baru</h2>
        {atLimit ? (
          <p className="muted">
            Anda sudah memiliki {list.limit} koleksi, batas maksimalnya. Hapus koleksi yang tidak dipakai untuk membuat
            yang baru.
          </p>
        ) : (
          <form className="collection-form" onSubmit={(event) => void create(event)}>
            <div className="field">
              <label htmlFor="koleksi-baru-nama">Nama koleksi</label>
              <input id="koleksi-baru-nama" value={name} onChange={(event) => setName(event.target.value)} required maxLength={80}
                placeholder="Contoh: Kosakata Bab 3" />
            </div>
            <fieldset className="mode-choice">
              <legend>Cara belajar</legend>
              {MODES.map((choice) => (
                <label key={choice.value} className="check-card">
                  <input type="radio" name="study_mode" value={choice.value} checked={mode === choice.value}
                    onChange={() => setMode(choice.value)} />
                  <span><strong>{choice.name}</strong> — {choice.text}</span>
                </label>
              ))}
            </fieldset>
            {createError && <div className="alert alert-danger" role="alert">{createError}</div>}
            <button type="submit" className="primary" disabled={creating}>{creating ? 'Membuat…' : 'Buat koleksi'}</button>
          </form>
        )}
      </section>
    </section>
  );
}
