import { CircleCheck, Trash2, TriangleAlert, User as UserIcon } from 'lucide-react';
import { useRef, useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router';
import { apiClient } from '../apiClient';
import { useRequiredAuth } from '../auth/AuthProvider';
import { currentGeneration } from '../auth/session';
import { serviceMessage } from '../serviceMessage';
import { CONFIRMATION_PHRASE, DeleteAccountDialog } from './DeleteAccountDialog';
import { formatDateTime } from './formatDate';

interface Scheduled {
  deletion_scheduled_at?: string;
}

const SIGN_OUT_DELAY_MS = 3000;

export function AccountPage() {
  const { user, logout } = useRequiredAuth();
  const navigate = useNavigate();
  const [dialogOpen, setDialogOpen] = useState(false);
  const opener = useRef<HTMLButtonElement>(null);
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState('');
  const [scheduled, setScheduled] = useState<Scheduled | null>(null);


  function resetFields() {
    setPassword('');
    setConfirmation('');
    setError('');
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (confirmation !== CONFIRMATION_PHRASE) {
      setError("Teks konfirmasi harus tepat 'HAPUS AKUN'");
      return;
    }
    if (password === '') {
      setError('Password saat ini wajib diisi untuk verifikasi');
      return;
    }
    setSubmitting(true);
    setError('');
    try {
      const result = await apiClient.post<Scheduled>('/account/deletion', { password, confirmation });
      setScheduled(result.data?.data ?? {});
      setDialogOpen(false);
      // After a scheduled deletion the session ends by itself, whatever screen the learner moves
      // to meanwhile (so the timer is not tied to this one); signing in again restores the account.
      const era = currentGeneration();
      window.setTimeout(async () => {
        if (currentGeneration() !== era) return;
        await logout();
        navigate('/login', { replace: true });
      }, SIGN_OUT_DELAY_MS);
    } catch (failure) {
      setError(serviceMessage(failure) || 'Gagal memproses permintaan hapus akun');
    } finally {
      setSubmitting(false);
    }
  }

  return (
    <div className="account-page">
      <h1>Pengaturan Akun</h1>
      <p className="muted">Kelola informasi profil, preferensi keamanan, dan privasi akun Anda.</p>

      {scheduled && (
        <div className="glass-panel scheduled-panel" role="status">
          <CircleCheck size={22} aria-hidden="true" />
          <h2>Permintaan Penghapusan Akun Berhasil Dijadwalkan</h2>
          <p>
            Akun Anda telah masuk ke <strong>30-Day Grace Period</strong> dan dijadwalkan untuk dihapus secara permanen
            pada <strong>{formatDateTime(scheduled.deletion_scheduled_at)}</strong>.
          </p>
          <p className="muted">
            Mengalihkan keluar sesi... Anda dapat masuk kembali kapan saja selama 30 hari untuk membatalkan penghapusan.
          </p>
        </div>
      )}

      <div className="glass-panel">
        <h2 className="panel-heading">
          <UserIcon size={18} aria-hidden="true" /> Informasi Profil
        </h2>
        <dl className="profile-grid">
          <div>
            <dt>Nama Lengkap</dt>
            <dd>{user?.name || '-'}</dd>
          </div>
          <div>
            <dt>Alamat Email</dt>
            <dd>{user?.email || '-'}</dd>
          </div>
          <div>
            <dt>Tipe Akun / Peran</dt>
            <dd>
              <span className="badge">{user?.role === 'admin' ? 'Administrator' : 'Pengguna Standar'}</span>
            </dd>
          </div>
        </dl>
      </div>

      <div className="danger-zone">
        <h2 className="panel-heading">
          <TriangleAlert size={18} aria-hidden="true" /> Zona Berbahaya (Danger Zone)
        </h2>
        <h3>Hapus Akun</h3>
        <p className="muted">
          Menghapus akun Anda akan menjadwalkan penghapusan seluruh data pribadi dan progres belajar setelah{' '}
          <strong>masa tunggu 30 hari (Grace Period)</strong>. Selama 30 hari tersebut Anda masih dapat membatalkan
          penghapusan kapan saja.
        </p>
        <div className="warning-box">
          <strong>⚠️ PENTING:</strong> Setelah 30 hari terlewati, akun, progres kartu SRS, riwayat Recall, XP, streak, dan
          data pribadi akan <strong>DIHAPUS SECARA PERMANEN DAN TIDAK DAPAT DIPULIHKAN KEMBALI</strong>.
        </div>
        <button
          ref={opener}
          type="button"
          className="btn danger"
          onClick={() => {
            resetFields();
            setDialogOpen(true);
          }}
        >
          <Trash2 size={16} aria-hidden="true" /> Hapus Akun
        </button>
      </div>

      {dialogOpen && (
        <DeleteAccountDialog
          password={password}
          confirmation={confirmation}
          submitting={submitting}
          error={error}
          onPasswordChange={setPassword}
          onConfirmationChange={setConfirmation}
          onSubmit={submit}
          onCancel={() => {
            if (submitting) return;
            setDialogOpen(false);
            resetFields();
            // Closing gives the focus back to the button that opened the dialog.
            opener.current?.focus();
          }}
        />
      )}
    </div>
  );
}
