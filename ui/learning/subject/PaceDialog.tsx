import { X } from 'lucide-react';
import { useEffect, useRef, type FormEvent } from 'react';
import { cycleFocus } from '../../foundation/frame/focusCycle';
import { challengeMax, PACE_CHOICES, PACE_FIELD_MAX, paceFieldValue, type PaceForm } from './pace';

interface Props {
  form: PaceForm;
  saving: boolean;
  error: string;
  onChange(form: PaceForm): void;
  onSave(): void;
  onClose(): void;
}

function TargetField({ id, label, value, onChange }: { id: string; label: string; value: number; onChange(v: number): void }) {
  return (
    <div className="pace-field">
      <label htmlFor={id}>{label}</label>
      <input id={id} type="number" min={0} max={PACE_FIELD_MAX} step={1} inputMode="numeric" value={value}
        onChange={(event) => onChange(paceFieldValue(event.target.value))} aria-describedby={`${id}-max`} />
      <small id={`${id}-max`} className="muted">
        Max Challenge: {challengeMax(value)}
      </small>
    </div>
  );
}

/** Choosing the daily pace; closing without saving keeps what was typed. */
export function PaceDialog({ form, saving, error, onChange, onSave, onClose }: Props) {
  const card = useRef<HTMLFormElement>(null);

  useEffect(() => {
    const opener = document.activeElement as HTMLElement | null;
    card.current?.querySelector<HTMLInputElement>('input[name="paceMode"]:checked')?.focus();
    return () => opener?.focus?.();
  }, []);

  function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    // The fields' own limits decide: a value past 1000 is pointed out, not sent.
    if (!event.currentTarget.reportValidity()) return;
    onSave();
  }

  return (
    <div className="modal-backdrop" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <form
        ref={card}
        className="modal-card pace-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="pace-dialog-title"
        aria-describedby="pace-dialog-lede"
        onSubmit={submit}
        onKeyDown={(event) => {
          if (event.key === 'Escape') onClose();
          else cycleFocus(event);
        }}
      >
        <div className="modal-head">
          <h2 id="pace-dialog-title">Pilih Ritme Belajar</h2>
          <button type="button" className="icon-button" aria-label="Tutup" onClick={onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </div>
        <p id="pace-dialog-lede" className="muted">
          Pilih volume target kartu baru dan recall harian sesuai komitmen waktu belajar Anda.
        </p>
        {error && (
          <div className="alert alert-danger mb-4" role="alert">
            {error}
          </div>
        )}
        <div role="radiogroup" aria-label="Ritme belajar" className="pace-options">
          {PACE_CHOICES.map((choice) => (
            <label key={choice.value} className={form.mode === choice.value ? 'pace-option selected' : 'pace-option'}>
              <input type="radio" name="paceMode" value={choice.value} checked={form.mode === choice.value}
                onChange={() => onChange({ ...form, mode: choice.value })} />
              <span>
                <strong>{choice.title}</strong>
                <small className="muted">{choice.description}</small>
              </span>
            </label>
          ))}
        </div>
        {form.mode === 'custom' && (
          <div className="pace-fields">
            <TargetField id="pace-new" label="Kartu Baru / Hari" value={form.newTarget}
              onChange={(newTarget) => onChange({ ...form, newTarget })} />
            <TargetField id="pace-recall" label="Recall / Hari" value={form.recallTarget}
              onChange={(recallTarget) => onChange({ ...form, recallTarget })} />
          </div>
        )}
        <div className="modal-actions">
          <button type="button" onClick={onClose}>
            Batal
          </button>
          <button type="submit" className="primary" disabled={saving}>
            {saving ? 'Menyimpan...' : 'Simpan Ritme'}
          </button>
        </div>
      </form>
    </div>
  );
}
