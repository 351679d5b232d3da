import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import 'katex/dist/katex.min.css';
import '../styles/index.css';
import { AppErrorBoundary } from './frame/AppErrorBoundary';
import { App } from './frame/App';
import { preloadDashboard } from './frame/routes';
import { beginStartupRefresh } from './auth/session';

// The saved session is asked for at once; the authentication context takes up the answer.
beginStartupRefresh().then(preloadDashboard, () => {});

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppErrorBoundary>
      <App />
    </AppErrorBoundary>
  </StrictMode>,
);
