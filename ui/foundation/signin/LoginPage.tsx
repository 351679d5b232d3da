import { useState, type FormEvent } from 'react';
import { Link, useLocation, useNavigate, useSearchParams } from 'react-router';
import { useRequiredAuth } from '../auth/AuthProvider';
import { formFailureText, googleFailureText } from './failureText';
import { GoogleSignInPart } from './GoogleSignInPart';
import { googleDesktopSignIn } from './googleDesktopSignIn';
import { safeRedirectPath } from './safeRedirectPath';
import { useAttempt } from './useAttempt';

export function LoginPage() {
  const { login, loginWithGoogle } = useRequiredAuth();
  const location = useLocation();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const from = (location.state as { from?: unknown } | null)?.from;
  const target = safeRedirectPath(from ?? params.get('redirect'));

  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  const [submitting, attemptSubmit] = useAttempt(setError);
  const [googleBusy, attemptGoogle] = useAttempt(setError);

  function submit(event: FormEvent) {
    event.preventDefault();
    void attemptSubmit(
      async () => {
        await login(email, password);
        navigate(target, { replace: true });
      },
      (failure) => formFailureText(failure, 'Email atau kata sandi tidak cocok.'),
    );
  }

  function google() {
    void attemptGoogle(
      async () => {
        await loginWithGoogle(googleDesktopSignIn);
        navigate(target, { replace: true });
      },
      (failure) => googleFailureText(failure, 'Masuk lewat Google gagal. Coba lagi.'),
    );
  }

  const registerLink = target === '/' ? '/register' : `/register?redirect=${encodeURIComponent(target)}`;
  return (
    <section className="auth" aria-label="Akun Lumra">
      <div className="auth-kartu">
        <h1>Masuk</h1>
        <p className="lede">Lanjutkan jadwal belajar Anda dari terakhir kali.</p>
        {error && (
          <div className="alert alert-danger mb-4" role="alert">
            {error}
          </div>
        )}
        <form onSubmit={submit}>
          <div className="baris">
            <label htmlFor="email">Email</label>
            <input id="email" type="email" autoComplete="email" required autoFocus value={email}
              onChange={(e) => setEmail(e.target.value)} />
          </div>
          <div className="baris">
            <label htmlFor="password">Kata sandi</label>
            <input id="password" type="password" autoComplete="current-password" required value={password}
              onChange={(e) => setPassword(e.target.value)} />
          </div>
          <button type="submit" className="primary" disabled={submitting}>
            {submitting ? 'Memproses…' : 'Masuk'}
          </button>
        </form>
        <GoogleSignInPart label="Masuk dengan Google" busy={googleBusy} onStart={google} />
        <p className="auth-kaki">
          Belum punya akun? <Link to={registerLink}>Daftar gratis</Link>
        </p>
      </div>
    </section>
  );
}
