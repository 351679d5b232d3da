import { useCallback, useEffect, useId, useRef, useState, type FormEvent } from 'react';
import { apiClient } from '../../../foundation/apiClient';
import { serviceMessage } from '../../../foundation/serviceMessage';
import { questionRecord, type QuestionFormValues, type StudyMode } from '../collections';
import { QuestionForm } from '../QuestionForm';
import { DraftItem } from './DraftItem';
import {
  ACCEPTED_TYPES,
  COUNTS,
  DEFAULT_COUNT,
  draftRecord,
  draftsOf,
  formFromDraft,
  isWaiting,
  MAX_FOCUS,
  POLL_MS,
  quotaLine,
  reviewLine,
  waitingLine,
  waitingTitle,
  type Draft,
  type MaterialStatus,
} from './drafting';

interface Props {
  collectionId: number | string;
  mode: StudyMode;
  open: boolean;
  onAvailability: (available: boolean) => void;
  onClose: () => void;
  onSaved: (count: number) => void;
}

/**
 * Drafting questions from an uploaded file: the upload form, the wait while the service drafts
 * (polled every 5 seconds), and the review of the drafts before they are saved one by one into
 * the collection. The job lives on the service, so a learner may leave and come back to it.
 */
export function DraftingPanel({ collectionId, mode, open, onAvailability, onClose, onSaved }: Props) {
  const id = useId();
  const [status, setStatus] = useState<MaterialStatus | null>(null);
  const [error, setError] = useState('');
  const [file, setFile] = useState<File | null>(null);
  const [fileInput, setFileInput] = useState(0); // a new key empties the file chooser
  const [count, setCount] = useState<number>(DEFAULT_COUNT);
  const [focus, setFocus] = useState('');
  const [uploading, setUploading] = useState(false);
  const [drafts, setDrafts] = useState<Draft[]>([]);
  const [ticks, setTicks] = useState<boolean[]>([]);
  const [editing, setEditing] = useState<number | null>(null);
  const [editValues, setEditValues] = useState<QuestionFormValues | null>(null);
  const [saving, setSaving] = useState(false);
  const [looks, setLooks] = useState(0); // status loads finished, so a failed one still rearms the poll
  const busy = useRef(false);
  const run = useRef(0); // answers for an earlier collection, or after leaving, are dropped
  const doneJob = useRef<number | null>(null);
  const reportAvailability = useRef(onAvailability);
  reportAvailability.current = onAvailability;
  const base = `/soal-saya/${encodeURIComponent(String(collectionId))}/materi`;

  const load = useCallback(async () => {
    const mine = run.current;
    try {
      const result = await apiClient.get<MaterialStatus>(base);
      if (mine !== run.current) return;
      const loaded = result.data?.data ?? {};
      setStatus(loaded);
      reportAvailability.current(loaded.aktif === true);
      const job = loaded.pembuatan;
      if (job?.status === 'selesai' && doneJob.current !== job.id) {
        doneJob.current = job.id;
        const list = draftsOf(job);
        setDrafts(list);
        setTicks(list.map(() => true));
        setEditing(null);
        setEditValues(null);
      }
    } catch (failure) {
      if (mine === run.current) setError(serviceMessage(failure) || 'Status pembuatan soal belum dapat dimuat.');
    } finally {
      if (mine === run.current) setLooks((n) => n + 1);
    }
  }, [base]);

  useEffect(() => {
    run.current += 1;
    setStatus(null);
    setError('');
    setDrafts([]);
    setTicks([]);
    setEditing(null);
    doneJob.current = null;
    void load();
    return () => {
      run.current += 1;
    };
  }, [load]);

  // While the job waits or runs, look again every 5 seconds; any other state stops the timer.
  const job = status?.pembuatan ?? null;
  const waiting = isWaiting(job);
  useEffect(() => {
    if (!waiting) return;
    const timer = window.setTimeout(() => void load(), POLL_MS);
    return () => window.clearTimeout(timer);
  }, [waiting, looks, load]);

  async function once(work: () => Promise<void>) {
    if (busy.current) return;
    busy.current = true;
    try {
      await work();
    } finally {
      busy.current = false;
    }
  }

  const upload = (event: FormEvent) => {
    event.preventDefault();
    void once(async () => {
      if (!file) return;
      setError('');
      const largest = Number(status?.ukuran_maks);
      if (Number.isFinite(largest) && file.size > largest) {
        setError('Ukuran berkas maksimal 10 MB.');
        return;
      }
      setUploading(true);
      const mine = run.current;
      try {
        const form = new FormData();
        form.append('berkas', file, file.name);
        form.append('jumlah', String(count));
        form.append('fokus', focus);
        await apiClient.post(base, form);
        if (mine !== run.current) return;
        setFile(null);
        setFileInput((key) => key + 1);
        setFocus('');
        await load();
      } catch (failure) {
        if (mine === run.current) setError(serviceMessage(failure) || 'Materi belum dapat diunggah.');
      } finally {
        setUploading(false);
      }
    });
  };

  const closeJob = async () => {
    const current = status?.pembuatan;
    if (!current) return;
    setError('');
    const mine = run.current;
    try {
      await apiClient.post(`/soal-saya/materi/${encodeURIComponent(String(current.id))}/tutup`);
      if (mine !== run.current) return;
      setDrafts([]);
      setTicks([]);
      await load();
    } catch (failure) {
      if (mine === run.current) setError(serviceMessage(failure) || 'Hasil belum dapat ditutup.');
    }
  };

  const saveDrafts = () =>
    once(async () => {
      setError('');
      setSaving(true);
      const mine = run.current;
      let saved = 0;
      const failed: Draft[] = [];
      let message = '';
      const addQuestion = `/soal-saya/${encodeURIComponent(String(collectionId))}/kartu`;
      for (const [index, draft] of drafts.entries()) {
        if (!ticks[index]) continue;
        try {
          await apiClient.post(addQuestion, draftRecord(draft, mode));
          saved += 1;
        } catch (failure) {
          failed.push(draft);
          message = serviceMessage(failure) || 'Sebagian soal gagal disimpan.';
        }
        if (mine !== run.current) return;
      }
      setSaving(false);
      if (saved > 0) onSaved(saved);
      if (failed.length === 0) {
        await closeJob();
        onClose();
        return;
      }
      setDrafts(failed);
      setTicks(failed.map(() => true));
      setError(`${failed.length} soal belum tersimpan: ${message}`);
    }).finally(() => setSaving(false));

  if (!status || status.aktif !== true) {
    return open && error ? <div className="alert alert-danger" role="alert">{error}</div> : null;
  }
  if (!open && !job) return null;

  const ticked = ticks.filter(Boolean).length;
  const fileName = job?.nama_berkas ?? '';

  return (
    <section className="panel drafting-panel" aria-labelledby={`${id}-title`}>
      <h2 id={`${id}-title`}>Buat soal dari materi</h2>
      {error && <div className="alert alert-danger" role="alert">{error}</div>}

      {!job && (
        <form className="drafting-upload" onSubmit={upload}>
          <p className="muted">
            Unggah materi berupa PDF, Word, Excel, atau foto/gambar catatan (maksimal 10 MB). AI menyusun draf soal pilihan
            ganda dari isinya; Anda meninjau dulu sebelum menyimpannya ke koleksi ini.
          </p>
          <div className="field">
            <label htmlFor={`${id}-file`}>Berkas materi</label>
            <input key={fileInput} id={`${id}-file`} type="file" accept={ACCEPTED_TYPES} required
              onChange={(event) => setFile(event.target.files?.[0] ?? null)} />
          </div>
          <div className="field">
            <label htmlFor={`${id}-count`}>Jumlah soal</label>
            <select id={`${id}-count`} value={count} onChange={(event) => setCount(Number(event.target.value))}>
              {COUNTS.map((n) => <option key={n} value={n}>{n} soal</option>)}
            </select>
          </div>
          <div className="field">
            <label htmlFor={`${id}-focus`}>Fokus (opsional)</label>
            <input id={`${id}-focus`} value={focus} maxLength={MAX_FOCUS} onChange={(event) => setFocus(event.target.value)}
              placeholder="Contoh: bab 2 saja, atau kosakata kata kerja" />
          </div>
          <p className="muted">{quotaLine(status.sisa_kuota, status.kuota_harian)}</p>
          <div className="form-actions">
            <button type="submit" className="primary" disabled={uploading || !file || status.sisa_kuota === 0}>
              {uploading ? 'Membaca berkas…' : 'Buat soal dengan AI'}
            </button>
            <button type="button" onClick={onClose} disabled={uploading}>Batal</button>
          </div>
        </form>
      )}

      {job && isWaiting(job) && (
        <div className="drafting-waiting" role="status">
          <span className="spinner" aria-hidden="true" />
          <div>
            <strong>{waitingTitle(job.status)}</strong>
            <p className="muted">{waitingLine(job)}</p>
          </div>
        </div>
      )}

      {job?.status === 'gagal' && (
        <>
          <div className="alert alert-danger" role="alert">“{fileName}”: {job.pesan ?? ''}</div>
          <div className="form-actions">
            <button type="button" onClick={() => void once(closeJob)}>Coba materi lain</button>
          </div>
        </>
      )}

      {job?.status === 'selesai' && (
        <div className="drafting-review">
          <p>{reviewLine(drafts.length, fileName)}</p>
          {job.pesan && <p className="muted">{job.pesan}</p>}
          <ol className="question-list draft-list">
            {drafts.map((draft, index) =>
              editing === index && editValues ? (
                <li key={index} className="question-item editing">
                  <QuestionForm mode={mode} values={editValues} saving={false} error="" onChange={setEditValues}
                    onSave={() => {
                      const record = questionRecord(editValues, mode);
                      setDrafts((list) => list.map((d, i) => (i === index ? record : d)));
                      setEditing(null);
                      setEditValues(null);
                    }}
                    onCancel={() => {
                      setEditing(null);
                      setEditValues(null);
                    }} />
                </li>
              ) : (
                <DraftItem key={index} draft={draft} position={index + 1} ticked={ticks[index] === true} saving={saving}
                  onTick={(value) => setTicks((list) => list.map((t, i) => (i === index ? value : t)))}
                  onEdit={() => {
                    setEditValues(formFromDraft(draft));
                    setEditing(index);
                  }} />
              ),
            )}
          </ol>
          <div className="form-actions">
            <button type="button" className="primary" disabled={saving || ticked === 0 || editing !== null}
              onClick={() => void saveDrafts()}>
              {saving ? 'Menyimpan…' : `Simpan ${ticked} soal ke koleksi`}
            </button>
            <button type="button" onClick={() => void once(closeJob)} disabled={saving}>Buang semua draf</button>
          </div>
        </div>
      )}
    </section>
  );
}
