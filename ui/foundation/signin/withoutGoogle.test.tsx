import { screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { openAt } from '../../tests/renderApp';
import { installBridge, refused } from '../../tests/serviceDouble';

vi.mock('../config', async (original) => ({ ...(await original<typeof import('../config')>()), GOOGLE_CLIENT_ID: '' }));

afterEach(() => {
  delete window.__LUMRA_IPC__;
});

it.each([
  ['/login', 'Masuk'],
  ['/register', 'Buat akun'],
])('%s shows neither the divider nor a Google button without a client id', async (route, heading) => {
  installBridge(() => refused(401));
  openAt(route);
  expect(await screen.findByRole('heading', { name: heading })).toBeInTheDocument();
  expect(screen.queryByText('atau')).toBeNull();
  expect(screen.queryByRole('button', { name: /Google/ })).toBeNull();
});
