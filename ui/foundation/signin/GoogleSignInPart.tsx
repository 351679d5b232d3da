import { LoaderCircle } from 'lucide-react';
import { GOOGLE_CLIENT_ID } from '../config';

interface Props {
  label: string;
  busy: boolean;
  onStart(): void;
}

/** The divider and Google button; absent when the build carries no Google client id. */
export function GoogleSignInPart({ label, busy, onStart }: Props) {
  if (!GOOGLE_CLIENT_ID) return null;
  return (
    <>
      <div className="auth-atau">atau</div>
      <button type="button" className="w-full google-tombol" disabled={busy} onClick={onStart}>
        {busy ? (
          <>
            <LoaderCircle size={16} className="spin" aria-hidden="true" /> Membuka browser…
          </>
        ) : (
          label
        )}
      </button>
    </>
  );
}
