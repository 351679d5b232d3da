import type { ReactNode } from 'react';
import { Navigate, useLocation } from 'react-router';
import { useRequiredAuth } from '../auth/AuthProvider';
import { FullPageLoader } from './FullPageLoader';

export const DELETION_PENDING_PATH = '/account/deletion-pending';

/** Signed-in guard: sends visitors to sign in and accounts pending deletion to their status page. */
export function RequireSignIn({ children }: { children: ReactNode }) {
  const { user, loading } = useRequiredAuth();
  const { pathname, search } = useLocation();
  if (loading) return <FullPageLoader />;
  if (user) {
    if (user.account_status === 'pending_deletion' && pathname !== DELETION_PENDING_PATH) {
      return <Navigate to={DELETION_PENDING_PATH} replace />;
    }
    return <>{children}</>;
  }
  return <Navigate to="/login" replace state={{ from: pathname + search }} />;
}
