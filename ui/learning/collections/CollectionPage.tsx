import { ArrowLeft } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import { Link, useNavigate, useParams } from 'react-router';
import { apiClient } from '../../foundation/apiClient';
import { confirmAction } from '../../foundation/frame/confirmAction';
import { InlineLoader } from '../../foundation/frame/InlineLoader';
import { serviceMessage } from '../../foundation/serviceMessage';
import {
  canOffer,
  deleteCollectionPrompt,
  formFromCard,
  modeName,
  newQuestionForm,
  questionRecord,
  type Collection,
  type CollectionPayload,
  type OfferTopic,
  type QuestionFormValues,
} from './collections';
import { DraftingPanel } from './drafting/DraftingPanel';
import { OfferForm, type OfferValues } from './OfferForm';
import { QuestionForm } from './QuestionForm';
import { QuestionItem } from './QuestionItem';

const LOAD_FAILED = 'Koleksi belum dapat dimuat.';

type Editing = null | 'new' | number;

/** One collection: its questions, the question form, study and offers to the bank. */
export function CollectionPage() {
  const id = useParams().id ?? '';
  const navigate = useNavigate();
  const [loaded, setLoaded] = useState<{ collection: Collection; topics: OfferTopic[] } | null>(null);
  const [loadError, setLoadError] = useState('');
  const [notice, setNotice] = useState('');
  const [actionError, setActionError] = useState('');
  const [editing, setEditing] = useState<Editing>(null);
  const [form, setForm] = useState<QuestionFormValues | null>(null);
  const [formError, setFormError] = useState('');
  const [saving, setSaving] = useState(false);
  const [offerFor, setOfferFor] = useState<number | null>(null);
  const [offerError, setOfferError] = useState('');
  const [offering, setOffering] = useState(false);
  const [renameText, setRenameText] = useState<string | null>(null);
  const [renaming, setRenaming] = useState(false);
  // The material-drafting panel's place: whether it can be used and whether it is open.
  const [drafting, setDrafting] = useState({ available: false, open: false });
  const busy = useRef(false);
  const current = useRef(0);
  const base = `/soal-saya/${encodeURIComponent(id)}`;

  const load = useCallback(async () => {
    const run = ++current.current;
    try {
      const result = await apiClient.get<CollectionPayload>(base);
      if (run !== current.current) return;
      const data = result.data?.data;
      if (!data?.koleksi) throw new Error(LOAD_FAILED);
      setLoaded({ collection: data.koleksi, topics: Array.isArray(data.tujuan_pengajuan) ? data.tujuan_pengajuan : [] });
    } catch (failure) {
      if (run === current.current) setLoadError(serviceMessage(failure) || LOAD_FAILED);
    }
  }, [base]);

  useEffect(() => {
    setLoaded(null);
    setLoadError('');
    void load();
    return () => {
      current.current += 1;
    };
  }, [load]);

  // Runs one change at a time: a second click while one is under way does nothing.
  async function once(work: () => Promise<void>) {
    if (busy.current) return;
    busy.current = true;
    try {
      await work();
    } finally {
      busy.current = false;
    }
  }

  if (loadError) {
    return (
      <section className="learning-page collection-page">
        <div className="alert alert-danger" role="alert">{loadError}</div>
        <Link to="/soal-saya" className="back-link">Kembali ke Soal Saya</Link>
      </section>
    );
  }
  if (!loaded) return <InlineLoader text="Memuat…" />;

  const { collection, topics } = loaded;
  const mode = collection.study_mode;
  const cards = collection.cards ?? [];

  function openNew() {
    setNotice('');
    setFormError('');
    setForm(newQuestionForm(mode));
    setEditing('new');
  }

  function openEdit(cardId: number) {
    const card = cards.find((c) => c.id === cardId);
    if (!card) return;
    setNotice('');
    setOfferFor(null);
    setFormError('');
    setForm(formFromCard(card));
    setEditing(cardId);
  }

  function closeForm() {
    setEditing(null);
    setForm(null);
    setFormError('');
  }

  function openOffer(cardId: number) {
    setNotice('');
    closeForm();
    setOfferError('');
    setOfferFor(cardId);
  }

  const saveQuestion = () =>
    once(async () => {
      if (!form || editing === null) return;
      setSaving(true);
      setFormError('');
      try {
        const record = questionRecord(form, mode);
        if (editing === 'new') await apiClient.post(`${base}/kartu`, record);
        else await apiClient.put(`/soal-saya/kartu/${editing}`, record);
        setNotice(editing === 'new' ? 'Soal disimpan.' : 'Perubahan soal disimpan.');
        closeForm();
        await load();
      } catch (failure) {
        setFormError(serviceMessage(failure) || 'Soal belum dapat disimpan.');
      } finally {
        setSaving(false);
      }
    });

  const deleteQuestion = (cardId: number) =>
    once(async () => {
      if (!(await confirmAction('Hapus soal ini? Progres belajar soal ini ikut terhapus.'))) return;
      setActionError('');
      try {
        await apiClient.delete(`/soal-saya/kartu/${cardId}`);
        setNotice('Soal dihapus.');
        await load();
      } catch (failure) {
        setActionError(serviceMessage(failure) || 'Soal belum dapat dihapus.');
      }
    });

  const sendOffer = (cardId: number, values: OfferValues) =>
    once(async () => {
      setOffering(true);
      setOfferError('');
      try {
        await apiClient.post(`/soal-saya/kartu/${cardId}/ajukan`, {
          topic_id: values.topicId,
          catatan: values.catatan,
          pernyataan_hak: values.statement,
        });
        setOfferFor(null);
        setNotice('Soal diajukan dan menunggu ditinjau admin.');
        await load();
      } catch (failure) {
        setOfferError(serviceMessage(failure) || 'Soal belum dapat diajukan.');
      } finally {
        setOffering(false);
      }
    });

  const saveName = (event: FormEvent) => {
    event.preventDefault();
    void once(async () => {
      setActionError('');
      setRenaming(true);
      try {
        await apiClient.patch(base, { name: renameText ?? '' });
        setRenameText(null);
        await load();
      } catch (failure) {
        setActionError(serviceMessage(failure) || 'Nama koleksi belum dapat diubah.');
      } finally {
        setRenaming(false);
      }
    });
  };

  const deleteCollection = () =>
    once(async () => {
      if (!(await confirmAction(deleteCollectionPrompt(collection.name, cards.length)))) return;
      try {
        await apiClient.delete(base);
        navigate('/soal-saya');
      } catch (failure) {
        setActionError(serviceMessage(failure) || 'Koleksi belum dapat dihapus.');
      }
    });

  const questionForm = form && (
    <QuestionForm mode={mode} values={form} saving={saving} error={formError} onChange={setForm}
      onSave={() => void saveQuestion()} onCancel={closeForm} />
  );
  const studyLink = `/study?subject_id=${encodeURIComponent(String(collection.subject_id))}&topic_id=${encodeURIComponent(
    String(collection.id),
  )}&koleksi=${encodeURIComponent(String(collection.id))}`;

  return (
    <section className="learning-page collection-page">
      <Link to="/soal-saya" className="back-link">
        <ArrowLeft size={16} aria-hidden="true" /> Soal Saya
      </Link>
      <header className="page-heading with-actions">
        {renameText === null ? (
          <div className="heading-with-badge">
            <h1>{collection.name}</h1>
            <button type="button" onClick={() => setRenameText(collection.name)}>Ubah nama</button>
          </div>
        ) : (
          <form className="rename-form" onSubmit={saveName}>
            <div className="field">
              <label htmlFor="koleksi-nama">Nama koleksi</label>
              <input id="koleksi-nama" value={renameText} onChange={(event) => setRenameText(event.target.value)} required maxLength={80} />
            </div>
            <button type="submit" className="primary" disabled={renaming}>Simpan</button>
            <button type="button" onClick={() => setRenameText(null)} disabled={renaming}>Batal</button>
          </form>
        )}
      </header>
      <p className="collection-badges">
        <span className="badge badge-accent">{modeName(mode)}</span>
        <span className="badge">{cards.length} soal</span>
      </p>
      <div className="collection-actions">
        {cards.length > 0 && <Link className="btn primary" to={studyLink}>Mulai belajar</Link>}
        {editing === null && <button type="button" onClick={openNew}>Tambah soal</button>}
        {drafting.available && !drafting.open && (
          <button type="button" onClick={() => { setNotice(''); setDrafting({ ...drafting, open: true }); }}>
            Buat dari materi
          </button>
        )}
        <button type="button" className="danger" onClick={() => void deleteCollection()}>Hapus koleksi</button>
      </div>
      {notice && <p className="notice" role="status">{notice}</p>}
      {actionError && <div className="alert alert-danger" role="alert">{actionError}</div>}
      <DraftingPanel collectionId={collection.id} mode={mode} open={drafting.open}
        onAvailability={(available) => setDrafting((state) => ({ ...state, available }))}
        onClose={() => setDrafting((state) => ({ ...state, open: false }))}
        onSaved={(count) => {
          setNotice(`${count} soal dari materi disimpan ke koleksi.`);
          void load();
        }} />
      {editing === 'new' && questionForm}
      {cards.length === 0 && editing === null && (
        <p className="muted empty-collection">
          Koleksi ini belum berisi soal. Klik <strong>Tambah soal</strong> untuk membuat yang pertama.
        </p>
      )}
      <ol className="question-list">
        {cards.map((card, index) =>
          editing === card.id ? (
            <li key={card.id} className="question-item editing">{questionForm}</li>
          ) : (
            <QuestionItem key={card.id} card={card} position={index + 1}>
              {offerFor === card.id ? (
                <OfferForm topics={topics} sending={offering} error={offerError}
                  onSend={(values) => void sendOffer(card.id, values)} onCancel={() => setOfferFor(null)} />
              ) : (
                <div className="question-buttons">
                  <button type="button" onClick={() => openEdit(card.id)}>Ubah</button>
                  <button type="button" onClick={() => void deleteQuestion(card.id)}>Hapus</button>
                  {canOffer(card, topics) && (
                    <button type="button" onClick={() => openOffer(card.id)}>
                      {card.pengajuan?.status === 'rejected' ? 'Ajukan ulang' : 'Ajukan ke bank soal'}
                    </button>
                  )}
                </div>
              )}
            </QuestionItem>
          ),
        )}
      </ol>
    </section>
  );
}
