import { Flame, Library, RefreshCw, Sparkles } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { apiClient } from '../../foundation/apiClient';
import { useRequiredAuth } from '../../foundation/auth/AuthProvider';
import { serviceMessage } from '../../foundation/serviceMessage';
import { SubjectBrowser } from '../catalog/SubjectBrowser';
import { ActivityPanel, type Activity } from './ActivityPanel';
import { CollectionsTip } from './CollectionsTip';
import { DuePanel } from './DuePanel';
import { SectionHeading } from './SectionHeading';
import type { Subject } from '../catalog/subjects';
import { InlineLoader } from '../../foundation/frame/InlineLoader';

export interface DashboardRecord {
  subjects?: Subject[];
  recent_activity?: Activity[];
  current_streak?: number | null;
  total_xp?: number | null;
}

const DASHBOARD_FAILED = 'Dashboard belum dapat dimuat. Coba lagi.';
const grouping = new Intl.NumberFormat('id-ID');

export function firstName(name: unknown): string {
  const first = typeof name === 'string' ? name.trim().split(/\s+/)[0] : '';
  return first || 'kembali';
}

/** The signed-in home: summary tiles, the learner's subjects, recent reviews and what is due. */
export function Dashboard() {
  const { user } = useRequiredAuth();
  const [record, setRecord] = useState<DashboardRecord | null>(null);
  const [error, setError] = useState('');
  const current = useRef(0);

  const refresh = useCallback(async () => {
    const run = ++current.current;
    setError('');
    try {
      const result = await apiClient.get<DashboardRecord>('/dashboard');
      if (run === current.current) setRecord(result.data?.data ?? {});
    } catch (failure) {
      if (run === current.current) setError(serviceMessage(failure) || DASHBOARD_FAILED);
    }
  }, []);

  useEffect(() => {
    void refresh();
    return () => {
      current.current += 1;
    };
  }, [refresh]);

  const subjects = Array.isArray(record?.subjects) ? record.subjects : [];
  const activity = Array.isArray(record?.recent_activity) ? record.recent_activity : [];
  const due = subjects.filter((subject) => (subject.cards_due ?? 0) > 0);

  return (
    <section className="learning-page dashboard">
      <header className="page-heading with-actions">
        <div>
          <p className="eyebrow">RINGKASAN BELAJAR</p>
          <h1>Selamat datang, {firstName(user?.name)}</h1>
          <p className="lede">Materi dan progres Anda, dalam satu ruang kerja.</p>
        </div>
        <button type="button" onClick={() => void refresh()}>
          <RefreshCw size={16} aria-hidden="true" /> Perbarui
        </button>
      </header>

      {error ? (
        <div className="alert alert-danger" role="alert">
          <span>{error}</span>
          <button type="button" onClick={() => void refresh()}>
            Coba lagi
          </button>
        </div>
      ) : !record ? (
        <InlineLoader text="Memuat ruang belajar…" />
      ) : (
        <>
          <div className="summary-tiles">
            <div className="summary-tile">
              <Flame size={20} aria-hidden="true" />
              <span className="summary-label">Rangkaian belajar</span>
              <strong>{record.current_streak ?? 0}</strong> <span>hari</span>
            </div>
            <div className="summary-tile">
              <Sparkles size={20} aria-hidden="true" />
              <span className="summary-label">Total XP akun</span>
              <strong>{grouping.format(Number(record.total_xp ?? 0) || 0)}</strong> <span>XP</span>
            </div>
            <div className="summary-tile">
              <Library size={20} aria-hidden="true" />
              <span className="summary-label">Pelajaran tersedia</span>
              <strong>{subjects.length}</strong> <span>pelajaran</span>
            </div>
          </div>

          <div className="dashboard-columns">
            <div className="dashboard-main">
              <SectionHeading title="Pelajaran Anda" text="Jadwal dan progres ditampilkan per pelajaran."
                linkTo="/katalog" linkLabel="Buka katalog" />
              <SubjectBrowser subjects={subjects} user={user} />

              <ActivityPanel activity={activity} />
            </div>

            <aside className="dashboard-side" aria-label="Jadwal ulasan">
              <DuePanel due={due} />
              <CollectionsTip title="Koleksi pribadi" text="Susun dan pelajari soal dari materi Anda sendiri." />
            </aside>
          </div>
        </>
      )}
    </section>
  );
}
