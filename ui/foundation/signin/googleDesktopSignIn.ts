// The Google desktop flow: the system browser signs in, a native loopback
// listener catches the redirect, and the page receives the authorization code.
import { apiClient, summarizeApiError } from '../apiClient';
import type { OAuthWaitResult } from '../auth/AuthProvider';
import { invokeCommand } from '../bridge';
import { GOOGLE_CLIENT_ID } from '../config';
import { openExternalLink } from './openExternalLink';

export interface OAuthBeginResult {
  auth_url: string;
  attempt_id: string;
}

export const GOOGLE_MESSAGES = {
  unavailable: 'Login Google belum tersedia pada aplikasi ini.',
  serverOutdated: 'Login Google desktop memerlukan pembaruan server Lumra.',
  statusUnavailable: 'Status login Google belum dapat dimuat. Periksa koneksi dan coba lagi.',
  disabled: 'Login Google desktop belum diaktifkan di server Lumra.',
  clientMismatch: 'Konfigurasi login Google belum sesuai. Perbarui aplikasi atau hubungi pengelola.',
  notPrepared: 'Proses masuk Google belum dapat disiapkan.',
  incomplete: 'Respons masuk Google tidak lengkap. Coba lagi.',
  generic: 'Masuk lewat Google belum dapat diselesaikan. Coba lagi.',
};

// Native failure texts are shown as written unless they might carry a code, a
// state or a token.
const SECRET_LOOKING = /(code|state|token|client_secret)=/i;

function showable(failure: unknown): Error {
  if (failure instanceof Error) return failure;
  if (typeof failure === 'string' && failure.length <= 300 && !SECRET_LOOKING.test(failure)) return new Error(failure);
  return new Error(GOOGLE_MESSAGES.generic);
}

function nonEmptyText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

interface DesktopGoogleStatus {
  enabled?: unknown;
  client_id?: unknown;
}

async function loadServiceStatus(): Promise<DesktopGoogleStatus> {
  try {
    const result = await apiClient.get<DesktopGoogleStatus>('/auth/google/desktop');
    return result.data?.data ?? {};
  } catch (error) {
    const { status } = summarizeApiError(error);
    const message = (error as { message?: unknown } | null)?.message;
    if (status === 404 || (typeof message === 'string' && message.includes('Respons server'))) {
      throw new Error(GOOGLE_MESSAGES.serverOutdated);
    }
    throw new Error(GOOGLE_MESSAGES.statusUnavailable);
  }
}

async function runFlow(): Promise<OAuthWaitResult> {
  if (!GOOGLE_CLIENT_ID) throw new Error(GOOGLE_MESSAGES.unavailable);
  const status = await loadServiceStatus();
  if (status.enabled !== true) throw new Error(GOOGLE_MESSAGES.disabled);
  if (status.client_id !== GOOGLE_CLIENT_ID) throw new Error(GOOGLE_MESSAGES.clientMismatch);
  const clientId = status.client_id;

  let attemptId = '';
  try {
    const begin = await invokeCommand<Partial<OAuthBeginResult> | null>('oauth_google_begin', { clientId });
    attemptId = nonEmptyText(begin?.attempt_id) ? begin.attempt_id : '';
    if (!attemptId || !nonEmptyText(begin?.auth_url)) throw new Error(GOOGLE_MESSAGES.notPrepared);
    await openExternalLink(begin.auth_url);
    const result = await invokeCommand<Partial<OAuthWaitResult> | null>('oauth_google_wait', { attemptId });
    const complete =
      result?.client_id === clientId &&
      nonEmptyText(result.code) &&
      nonEmptyText(result.code_verifier) &&
      nonEmptyText(result.redirect_uri);
    if (!complete) throw new Error(GOOGLE_MESSAGES.incomplete);
    return result as OAuthWaitResult;
  } catch (failure) {
    throw showable(failure);
  } finally {
    // Closes the loopback listener at once when the flow stopped before the wait took the attempt.
    if (attemptId) await invokeCommand('oauth_google_cancel', { attemptId }).catch(() => undefined);
  }
}

let running: Promise<OAuthWaitResult> | null = null;

/** Runs the Google desktop flow; a call while one runs joins it. */
export function googleDesktopSignIn(): Promise<OAuthWaitResult> {
  if (running) return running;
  const flow = runFlow().finally(() => {
    running = null;
  });
  running = flow;
  return flow;
}
