import { Component, type ErrorInfo, type ReactNode } from 'react';
import { reloadPage } from './pageLoad';

interface State {
  crashed: boolean;
}

/** Replaces the whole interface by the crash screen when rendering fails anywhere below. */
export class AppErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { crashed: false };

  static getDerivedStateFromError(): State {
    return { crashed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('Lumra Desktop crashed:', error, info.componentStack);
  }

  render() {
    if (!this.state.crashed) return this.props.children;
    return (
      <div className="crash-screen">
        <span className="full-page-brand">Lumra</span>
        <h1>Terjadi kesalahan.</h1>
        <p>Aplikasi mengalami masalah yang tidak terduga. Memuat ulang biasanya menyelesaikannya.</p>
        <button type="button" className="primary" onClick={reloadPage}>
          Muat Ulang
        </button>
      </div>
    );
  }
}
