import { CircleCheck, Clock, LogOut, RotateCcw, ShieldAlert, TriangleAlert } from 'lucide-react';
import { useEffect, useState } from 'react';
import { apiClient } from '../apiClient';
import { useRequiredAuth } from '../auth/AuthProvider';
import { loadStartPage } from '../frame/pageLoad';
import { serviceMessage } from '../serviceMessage';
import { formatDateTime } from './formatDate';

interface DeletionStatus {
  deletion_scheduled_at?: string;
  days_remaining?: number;
  can_cancel?: boolean;
}

const RELOAD_DELAY_MS = 2000;

export function DeletionPendingPage() {
  const { logout } = useRequiredAuth();
  const [status, setStatus] = useState<DeletionStatus | null>(null);
  const [loading, setLoading] = useState(true);
  const [cancelling, setCancelling] = useState(false);
  const [cancelled, setCancelled] = useState(false);
  const [error, setError] = useState('');

  useEffect(() => {
    let alive = true;
    setLoading(true);
    apiClient
      .get<DeletionStatus>('/account/deletion')
      .then((result) => alive && setStatus(result.data?.data ?? null))
      .catch((failure) => alive && setError(serviceMessage(failure) || 'Gagal memuat status penghapusan akun'))
      .finally(() => alive && setLoading(false));
    return () => {
      alive = false;
    };
  }, []);

  // A restored account restarts the whole interface, so session and user record load afresh.
  useEffect(() => {
    if (!cancelled) return undefined;
    const timer = window.setTimeout(loadStartPage, RELOAD_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [cancelled]);

  async function cancelDeletion() {
    setCancelling(true);
    setError('');
    try {
      const result = await apiClient.post<{ deletion_cancelled?: boolean }>('/account/deletion/cancel');
      if (result.data?.data?.deletion_cancelled === true) setCancelled(true);
    } catch (failure) {
      setError(serviceMessage(failure) || 'Gagal membatalkan penghapusan akun');
    } finally {
      setCancelling(false);
    }
  }

  if (loading) return <div className="loader" aria-label="Memuat" />;

  const days = typeof status?.days_remaining === 'number' ? status.days_remaining : 0;
  const urgent = days <= 1;
  return (
    <div className="pending-deletion-page">
      <div className="glass-panel text-center">
        <ShieldAlert size={40} aria-hidden="true" className="pending-deletion-icon" />
        <h1>Penghapusan Akun Dijadwalkan</h1>
        <p className="muted">
          Akun Lumra Anda saat ini berada dalam <strong>30-Day Grace Period</strong> (Masa Tunggu Penghapusan).
        </p>
        {cancelled ? (
          <div className="alert alert-success" role="status">
            <CircleCheck size={18} aria-hidden="true" /> Penghapusan akun berhasil dibatalkan! Mengalihkan ke dashboard...
          </div>
        ) : (
          <>
            <div className="pending-deletion-card">
              <div className="pending-deletion-row">
                <span>Tanggal Penghapusan Permanen:</span>
                <strong className="text-orange">{formatDateTime(status?.deletion_scheduled_at)}</strong>
              </div>
              <div className="pending-deletion-row">
                <span>Sisa Masa Tunggu:</span>
                <span className={urgent ? 'badge badge-urgent' : 'badge badge-warning'}>
                  <Clock size={14} aria-hidden="true" /> {days} Hari Lagi
                </span>
              </div>
            </div>
            <div className={urgent ? 'pending-deletion-warning urgent' : 'pending-deletion-warning'}>
              {urgent && (
                <p className="pending-deletion-urgent">
                  <TriangleAlert size={16} aria-hidden="true" /> Penghapusan permanen kurang dari 24 jam lagi!
                </p>
              )}
              <p>
                <strong>⚠️ PERINGATAN IRREVERSIBLE:</strong> Setelah tanggal dan waktu di atas terlewati, akun, seluruh
                progres kartu SRS, riwayat Recall, XP, streak, dan data pribadi akan{' '}
                <strong>dihapus secara permanen dan TIDAK DAPAT DIPULIHKAN KEMBALI</strong>.
              </p>
            </div>
            {error && (
          <div className="alert alert-danger mb-4" role="alert">
            {error}
          </div>
        )}
            <div className="pending-deletion-actions">
              {status?.can_cancel === false ? (
                <p className="muted">
                  Masa pembatalan 30 hari telah berakhir. Akun telah memasuki proses penghapusan permanen.
                </p>
              ) : (
                <button type="button" className="btn primary" disabled={cancelling} onClick={cancelDeletion}>
                  <RotateCcw size={16} aria-hidden="true" /> {cancelling ? 'Membatalkan...' : 'Batalkan Penghapusan Akun'}
                </button>
              )}
              <button type="button" className="btn" onClick={() => void logout()}>
                <LogOut size={16} aria-hidden="true" /> Keluar (Logout)
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
