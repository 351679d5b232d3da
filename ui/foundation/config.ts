// Build-time settings as the page sees them.

/** The service's API base, without a trailing slash. */
export const API_BASE: string = __LUMRA_API_BASE__.replace(/\/$/, '');

/** Scheme, host and port of the API base; media addresses are built on it. */
export const API_ORIGIN: string = new URL(API_BASE).origin;

/** Google desktop OAuth client id; empty hides Google sign-in. */
export const GOOGLE_CLIENT_ID: string = __LUMRA_GOOGLE_CLIENT_ID__;

/** Google's accounts host (the authorization endpoint's host). */
export const GOOGLE_ACCOUNTS_HOST = 'accounts.google.com';
