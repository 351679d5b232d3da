import { ArrowLeft, Gauge } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { Link, useParams } from 'react-router';
import { apiClient } from '../../foundation/apiClient';
import { serviceMessage } from '../../foundation/serviceMessage';
import type { DailyPlan } from './dailyPlan';
import { DEFAULT_PACE_FORM, paceFormFrom, paceName, pacePayload, type PaceForm } from './pace';
import { PaceDialog } from './PaceDialog';
import { QuestPanel } from './QuestPanel';
import { RecallPanel } from './RecallPanel';
import { TopicCards, type Topic } from './TopicCards';
import { InlineLoader } from '../../foundation/frame/InlineLoader';

const LOAD_FAILED = 'Gagal memuat data mata pelajaran.';
const SAVE_FAILED = 'Gagal menyimpan ritme belajar.';

/** One subject: the day's quest, the recall queue and the topics, with the daily pace. */
export function SubjectPage() {
  const subjectId = useParams().id ?? '';
  const [topics, setTopics] = useState<Topic[] | null>(null);
  const [plan, setPlan] = useState<DailyPlan | null>(null);
  const [loadError, setLoadError] = useState('');
  const [dialogOpen, setDialogOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState('');
  const [form, setForm] = useState<PaceForm>(DEFAULT_PACE_FORM);
  const current = useRef(0);

  const load = useCallback(async () => {
    const run = ++current.current;
    const base = `/subjects/${encodeURIComponent(subjectId)}`;
    const [topicList, dailyPlan] = await Promise.allSettled([
      apiClient.get<{ topics?: Topic[] }>(`${base}/topics`),
      apiClient.get<DailyPlan>(`${base}/daily-plan`),
    ]);
    if (run !== current.current) return;
    if (topicList.status === 'rejected' || dailyPlan.status === 'rejected') {
      setLoadError(LOAD_FAILED);
      return;
    }
    const list = topicList.value.data?.data?.topics;
    const received = dailyPlan.value.data?.data ?? {};
    setTopics(Array.isArray(list) ? list : []);
    setPlan(received);
    setForm((previous) => paceFormFrom(received, previous));
  }, [subjectId]);

  useEffect(() => {
    setTopics(null);
    setPlan(null);
    setLoadError('');
    void load();
    return () => {
      current.current += 1;
    };
  }, [load]);

  async function save() {
    setSaving(true);
    setSaveError('');
    try {
      const result = await apiClient.put(`/subjects/${encodeURIComponent(subjectId)}/learning-pace`, pacePayload(form));
      if (result.data?.data) {
        await load();
        setDialogOpen(false);
      }
    } catch (failure) {
      setSaveError(serviceMessage(failure) || SAVE_FAILED);
    } finally {
      setSaving(false);
    }
  }

  if (loadError) return <p className="muted load-error">{loadError}</p>;
  if (!topics || !plan) {
    return (
      <InlineLoader text="Memuat…" />
    );
  }

  const pending = plan.pace?.pending_mode;
  return (
    <section className="learning-page subject-page">
      <Link to="/" className="back-link">
        <ArrowLeft size={16} aria-hidden="true" /> Kembali ke Dashboard
      </Link>
      <header className="page-heading with-actions">
        <div className="heading-with-badge">
          <h1>Pilih Topik Belajar</h1>
          <span className="badge badge-accent">{paceName(plan.pace?.mode)}</span>
        </div>
        <button type="button" onClick={() => setDialogOpen(true)}>
          <Gauge size={16} aria-hidden="true" /> Ubah Ritme
        </button>
      </header>
      {pending && (
        <div className="notice" role="status">
          Ritme baru ({paceName(pending)}) akan aktif besok ({plan.pace?.pending_effective_date}) agar target hari ini
          tetap stabil.
        </div>
      )}
      <QuestPanel plan={plan} />
      <RecallPanel plan={plan} subjectId={subjectId} />
      <h2 className="topics-heading">Daftar Topik Belajar</h2>
      <TopicCards topics={topics} subjectId={subjectId} />
      {dialogOpen && (
        <PaceDialog form={form} saving={saving} error={saveError} onChange={setForm} onSave={() => void save()}
          onClose={() => setDialogOpen(false)} />
      )}
    </section>
  );
}
