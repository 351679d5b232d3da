import { Clock, Key } from 'lucide-react';
import type { FormEvent } from 'react';
import { cycleFocus } from '../frame/focusCycle';

export const CONFIRMATION_PHRASE = 'HAPUS AKUN';

interface Props {
  password: string;
  confirmation: string;
  submitting: boolean;
  error: string;
  onPasswordChange(value: string): void;
  onConfirmationChange(value: string): void;
  onSubmit(event: FormEvent): void;
  onCancel(): void;
}

export function DeleteAccountDialog(props: Props) {
  const { password, confirmation, submitting, error } = props;
  const ready = confirmation === CONFIRMATION_PHRASE && password !== '';
  return (
    <div
      className="modal-backdrop"
      role="dialog"
      aria-modal="true"
      aria-labelledby="hapus-akun-judul"
      onKeyDown={(event) => {
        // Escape acts like "Batal", which does nothing while the request runs.
        if (event.key === 'Escape') props.onCancel();
        else cycleFocus(event);
      }}
    >
      <div className="modal-card">
        <div className="modal-head">
          <h2 id="hapus-akun-judul">Hapus Akun Lumra?</h2>
          <span className="modal-tag">
            <Clock size={14} aria-hidden="true" /> 30-Day Grace Period
          </span>
        </div>
        <div className="info-box">
          <p>
            Akun Anda akan masuk ke masa tunggu <strong>30 hari</strong> sebelum penghapusan final.
          </p>
          <p className="text-danger">
            <strong>⚠️ Setelah 30 hari, akun dan seluruh data belajar akan dihapus permanen dan TIDAK DAPAT DIPULIHKAN.</strong>
          </p>
        </div>
        {error && (
          <div className="alert alert-danger mb-4" role="alert">
            {error}
          </div>
        )}
        <form onSubmit={props.onSubmit}>
          <div className="baris">
            <label htmlFor="deletion-password">1. Masukkan Password Saat Ini:</label>
            <div className="input-with-icon">
              <Key size={16} aria-hidden="true" />
              <input id="deletion-password" type="password" autoComplete="current-password" placeholder="Password Anda"
                required autoFocus value={password} onChange={(e) => props.onPasswordChange(e.target.value)} />
            </div>
          </div>
          <div className="baris">
            <label htmlFor="deletion-confirmation">
              2. Ketik persis <code>{CONFIRMATION_PHRASE}</code> untuk mengonfirmasi:
            </label>
            <input id="deletion-confirmation" className="confirmation-input" type="text" autoComplete="off"
              placeholder={CONFIRMATION_PHRASE} required value={confirmation}
              onChange={(e) => props.onConfirmationChange(e.target.value)} />
          </div>
          <div className="modal-actions">
            <button type="button" className="btn" disabled={submitting} onClick={props.onCancel}>
              Batal
            </button>
            <button type="submit" className="btn danger" disabled={submitting || !ready}>
              {submitting ? 'Memproses...' : 'Ya, Hapus Akun Saya'}
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
