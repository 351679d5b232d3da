export const CONFIRM_EVENT = 'lumra:confirm';

export interface ConfirmDetail {
  message: string;
  resolve?: (answer: boolean) => void;
}

/**
 * Asks the frame's confirmation dialog. Resolves true for "Lanjutkan", false
 * for "Batal"; never settles when no frame listens.
 */
export function confirmAction(message: string): Promise<boolean> {
  return new Promise((resolve) => {
    window.dispatchEvent(new CustomEvent<ConfirmDetail>(CONFIRM_EVENT, { detail: { message, resolve } }));
  });
}
