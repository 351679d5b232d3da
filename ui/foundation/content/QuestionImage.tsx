import { useState } from 'react';
import { API_BASE, API_ORIGIN } from '../config';

const BARE_KEY = /^[0-9a-f]{64}\.(jpg|png)$/;
const MEDIA_KEY = /^\/api\/v1\/media\/[0-9a-f]{64}\.(jpg|png)$/;

export function questionImageAddress(imageKey: string | null | undefined): string {
  const key = (imageKey ?? '').trim();
  if (BARE_KEY.test(key)) return `${API_BASE}/media/${key}`;
  if (MEDIA_KEY.test(key)) return API_ORIGIN + key;
  return '';
}

interface Props {
  imageKey?: string | null;
  placement: 'question_image' | 'explanation_image';
}

/** The image of a question or of its explanation; hidden when the key is malformed or loading fails. */
export function QuestionImage({ imageKey, placement }: Props) {
  // The failure flag belongs to one key: a new key gets a fresh try.
  const [load, setLoad] = useState({ key: imageKey, failed: false });
  if (load.key !== imageKey) setLoad({ key: imageKey, failed: false });
  const address = questionImageAddress(imageKey);
  if (!address || (load.key === imageKey && load.failed)) return null;
  return (
    <img
      className="question-image"
      src={address}
      loading="lazy"
      alt={placement === 'explanation_image' ? 'Gambar pembahasan soal' : 'Gambar soal'}
      onError={() => setLoad({ key: imageKey, failed: true })}
    />
  );
}
