// Service doubles for the learning screens: a signed-in learner whose other
// calls a partial route answers, or a visitor whose session cannot be restored.
import { setAccessToken } from '../foundation/auth/session';
import { installBridge, ok, refused, type PartialRoute } from './serviceDouble';

export const LEARNER = { id: 5, name: 'Sari Dewi Lestari', email: 'sari@lumra.test', role: 'user', account_status: 'active' };

export function signedInService(more: PartialRoute, user: Record<string, unknown> = LEARNER) {
  return installBridge(async (request) => {
    const answer = await more(request);
    if (answer) return answer;
    if (request.path === '/auth/refresh') return ok({ access_token: 't' });
    if (request.path === '/auth/me') return ok(user);
    return ok(null);
  });
}

export function visitorService(more: PartialRoute) {
  return installBridge(async (request) => (await more(request)) ?? refused(401));
}

/** Forgets the session and the bridge between tests. */
export function resetService() {
  setAccessToken(null);
  delete window.__LUMRA_IPC__;
}
