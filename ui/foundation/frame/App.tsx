import { HashRouter, Routes } from 'react-router';
import { AuthProvider } from '../auth/AuthProvider';
import { FrameServices } from './FrameServices';
import { appRoutes } from './routes';

export function App() {
  return (
    <AuthProvider>
      <HashRouter>
        <FrameServices>
          <Routes>{appRoutes}</Routes>
        </FrameServices>
      </HashRouter>
    </AuthProvider>
  );
}
