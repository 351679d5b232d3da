import type { ReactNode } from 'react';
import { useRequiredAuth } from '../auth/AuthProvider';
import { DeletionPendingPage } from '../account/DeletionPendingPage';
import { FullPageLoader } from './FullPageLoader';

interface Props {
  dashboard: ReactNode;
  welcome: ReactNode;
}

/** The start route decides by itself: no redirect, so `#/` stays the address. */
export function HomeRoute({ dashboard, welcome }: Props) {
  const { user, loading } = useRequiredAuth();
  if (loading) return <FullPageLoader />;
  if (!user) return <>{welcome}</>;
  if (user.account_status === 'pending_deletion') return <DeletionPendingPage />;
  return <>{dashboard}</>;
}
