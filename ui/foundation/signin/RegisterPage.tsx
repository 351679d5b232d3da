import { useState, type FormEvent } from 'react';
import { Link, useNavigate, useSearchParams } from 'react-router';
import { useRequiredAuth } from '../auth/AuthProvider';
import { formFailureText, googleFailureText } from './failureText';
import { GoogleSignInPart } from './GoogleSignInPart';
import { googleDesktopSignIn } from './googleDesktopSignIn';
import { safeRedirectPath } from './safeRedirectPath';
import { useAttempt } from './useAttempt';

export function RegisterPage() {
  const { register, login, loginWithGoogle } = useRequiredAuth();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const target = safeRedirectPath(params.get('redirect'));

  const [name, setName] = useState('');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  const [submitting, attemptSubmit] = useAttempt(setError);
  const [googleBusy, attemptGoogle] = useAttempt(setError);

  function submit(event: FormEvent) {
    event.preventDefault();
    void attemptSubmit(
      async () => {
        await register(name, email, password);
        await login(email, password);
        navigate(target);
      },
      (failure) => formFailureText(failure, 'Pendaftaran gagal. Coba lagi.'),
    );
  }

  function google() {
    void attemptGoogle(
      async () => {
        await loginWithGoogle(googleDesktopSignIn);
        navigate(target);
      },
      (failure) => googleFailureText(failure, 'Pendaftaran lewat Google gagal. Coba lagi atau pakai formulir di atas.'),
    );
  }

  const loginLink = target === '/' ? '/login' : `/login?redirect=${encodeURIComponent(target)}`;
  return (
    <section className="auth" aria-label="Akun Lumra">
      <div className="auth-kartu">
        <h1>Buat akun</h1>
        {error && (
          <div className="alert alert-danger mb-4" role="alert">
            {error}
          </div>
        )}
        <form onSubmit={submit}>
          <div className="baris">
            <label htmlFor="name">Nama lengkap</label>
            <input id="name" type="text" autoComplete="name" required autoFocus value={name}
              onChange={(e) => setName(e.target.value)} />
          </div>
          <div className="baris">
            <label htmlFor="email">Email</label>
            <input id="email" type="email" autoComplete="email" required value={email}
              onChange={(e) => setEmail(e.target.value)} />
          </div>
          <div className="baris">
            <label htmlFor="password">Kata sandi</label>
            <input id="password" type="password" autoComplete="new-password" minLength={6} required value={password}
              aria-describedby="password-note" onChange={(e) => setPassword(e.target.value)} />
            <small id="password-note" className="muted">Minimal 6 karakter.</small>
          </div>
          <button type="submit" className="primary" disabled={submitting}>
            {submitting ? 'Memproses…' : 'Daftar sekarang'}
          </button>
        </form>
        <GoogleSignInPart label="Daftar dengan Google" busy={googleBusy} onStart={google} />
        <p className="auth-kaki">
          Sudah punya akun? <Link to={loginLink}>Masuk</Link>
        </p>
      </div>
    </section>
  );
}
