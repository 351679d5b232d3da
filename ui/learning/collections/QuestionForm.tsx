import { useId, type FormEvent } from 'react';
import { LETTERS, type QuestionFormValues, type StudyMode } from './collections';

const DIFFICULTIES = [
  [1, '1 — sangat mudah'],
  [2, '2 — mudah'],
  [3, '3 — sedang'],
  [4, '4 — sulit'],
  [5, '5 — sangat sulit'],
] as const;

interface Props {
  mode: StudyMode;
  values: QuestionFormValues;
  saving: boolean;
  error: string;
  onChange: (values: QuestionFormValues) => void;
  onSave: () => void;
  onCancel: () => void;
}

/**
 * One question's fields, every one labelled and reachable by keyboard. The values live with
 * the caller, so they survive a failed save; the drafting panel edits its drafts with it too.
 */
export function QuestionForm({ mode, values, saving, error, onChange, onSave, onCancel }: Props) {
  const id = useId();
  const memorise = mode !== 'latihan';
  const set = (change: Partial<QuestionFormValues>) => onChange({ ...values, ...change });
  const setOption = (index: number, body: string) =>
    set({ options: values.options.map((text, i) => (i === index ? body : text)) });

  function submit(event: FormEvent) {
    event.preventDefault();
    onSave();
  }

  return (
    <form className="question-form panel" onSubmit={submit} aria-label="Formulir soal">
      <div className="field">
        <label htmlFor={`${id}-stem`}>{memorise ? 'Pertanyaan (sisi depan kartu)' : 'Soal'}</label>
        <textarea id={`${id}-stem`} value={values.stem} onChange={(event) => set({ stem: event.target.value })} required maxLength={2000}
          rows={3} placeholder={memorise ? 'Contoh: Apa arti 猫 (neko)?' : 'Tulis soalnya di sini'} />
      </div>
      <fieldset className="question-options">
        <legend>Pilihan jawaban — pilih satu yang benar</legend>
        {memorise && (
          <p className="muted field-note">
            Jawaban benar tampil sebagai sisi belakang kartu; empat lainnya dipakai saat Anda memilih "Tampilkan pilihan".
          </p>
        )}
        {LETTERS.map((letter, index) => (
          <div className="question-option-row" key={letter}>
            <input type="radio" name={`${id}-correct`} checked={values.correct === index}
              onChange={() => set({ correct: index })} aria-label={`Tandai pilihan ${letter} sebagai jawaban benar`} />
            <span className="option-letter" aria-hidden="true">{letter}</span>
            <input type="text" value={values.options[index] ?? ''} onChange={(event) => setOption(index, event.target.value)}
              required maxLength={500} aria-label={`Isi pilihan ${letter}`}
              placeholder={values.correct === index ? 'Jawaban benar' : 'Pengecoh'} />
          </div>
        ))}
      </fieldset>
      <div className="field">
        <label htmlFor={`${id}-explanation`}>Pembahasan</label>
        <textarea id={`${id}-explanation`} value={values.explanation} onChange={(event) => set({ explanation: event.target.value })} required
          maxLength={3000} rows={3} placeholder="Jelaskan mengapa jawabannya benar" />
      </div>
      <div className="field">
        <label htmlFor={`${id}-difficulty`}>Tingkat kesulitan</label>
        <select id={`${id}-difficulty`} value={values.difficulty} onChange={(event) => set({ difficulty: Number(event.target.value) })}>
          {DIFFICULTIES.map(([value, text]) => <option key={value} value={value}>{text}</option>)}
        </select>
      </div>
      {!memorise && (
        <div className="field">
          <label htmlFor={`${id}-family`}>Jenis soal</label>
          <input id={`${id}-family`} value={values.family} onChange={(event) => set({ family: event.target.value })} required
            maxLength={60} placeholder="Contoh: Deret angka" aria-describedby={`${id}-family-note`} />
          <small id={`${id}-family-note`} className="muted">
            Jenis soal dipakai untuk melacak jenis mana yang paling sering Anda salah.
          </small>
        </div>
      )}
      <p className="muted field-note">
        Teks biasa dan rumus LaTeX seperti <code>$x^2$</code> didukung. Tag HTML tidak diterima.
      </p>
      {error && <div className="alert alert-danger" role="alert">{error}</div>}
      <div className="form-actions">
        <button type="submit" className="primary" disabled={saving}>{saving ? 'Menyimpan…' : 'Simpan soal'}</button>
        <button type="button" onClick={onCancel} disabled={saving}>Batal</button>
      </div>
    </form>
  );
}
