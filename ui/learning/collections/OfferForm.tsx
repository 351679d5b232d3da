import { useId, useState, type FormEvent } from 'react';
import type { OfferTopic } from './collections';

export interface OfferValues {
  topicId: number | null;
  catatan: string;
  statement: boolean;
}

interface Props {
  topics: OfferTopic[];
  sending: boolean;
  error: string;
  onSend: (values: OfferValues) => void;
  onCancel: () => void;
}

const STATEMENT =
  'Soal ini buatan saya sendiri atau saya berhak membagikannya, dan saya mengizinkan Lumra menyunting serta menampilkannya kepada pengguna lain.';

/** Offering one question to a bank topic; the statement must be ticked before it can go. */
export function OfferForm({ topics, sending, error, onSend, onCancel }: Props) {
  const id = useId();
  const [values, setValues] = useState<OfferValues>({ topicId: topics[0]?.id ?? null, catatan: '', statement: false });

  function submit(event: FormEvent) {
    event.preventDefault();
    if (values.statement && values.topicId !== null) onSend(values);
  }

  return (
    <form className="offer-form panel" onSubmit={submit} aria-label="Ajukan ke bank soal">
      <div className="field">
        <label htmlFor={`${id}-topic`}>Ajukan ke topik</label>
        <select id={`${id}-topic`} value={values.topicId ?? ''} onChange={(event) => setValues({ ...values, topicId: Number(event.target.value) })}>
          {topics.map((topic) => <option key={topic.id} value={topic.id}>{topic.name}</option>)}
        </select>
      </div>
      <div className="field">
        <label htmlFor={`${id}-source`}>Sumber soal (opsional)</label>
        <input id={`${id}-source`} value={values.catatan} onChange={(event) => setValues({ ...values, catatan: event.target.value })}
          maxLength={500} placeholder="Contoh: buatan sendiri dari materi kuliah" />
      </div>
      <label className="statement" htmlFor={`${id}-statement`}>
        <input id={`${id}-statement`} type="checkbox" checked={values.statement}
          onChange={(event) => setValues({ ...values, statement: event.target.checked })} />
        <span>{STATEMENT}</span>
      </label>
      {error && <div className="alert alert-danger" role="alert">{error}</div>}
      <div className="form-actions">
        <button type="submit" className="primary" disabled={sending || !values.statement || values.topicId === null}>
          {sending ? 'Mengajukan…' : 'Ajukan'}
        </button>
        <button type="button" onClick={onCancel} disabled={sending}>Batal</button>
      </div>
    </form>
  );
}
