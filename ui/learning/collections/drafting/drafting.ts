// The records of drafting from material as the service sends them, and the rules the panel
// follows with them, kept apart from the screen so they can be tested on their own.
import { formFromCard, type QuestionFormValues, type QuestionRecord, type StudyMode } from '../collections';

export type JobStatus = 'antre' | 'proses' | 'selesai' | 'gagal' | string;

export interface DraftOption {
  body?: string | null;
  is_correct?: boolean | null;
}

export interface Draft {
  stem?: string | null;
  explanation?: string | null;
  difficulty?: number | null;
  family?: string | null;
  options?: DraftOption[] | null;
}

export interface DraftingJob {
  id: number;
  status: JobStatus;
  nama_berkas?: string | null;
  jumlah_diminta?: number | null;
  hasil?: Draft[] | null;
  pesan?: string | null;
}

export interface MaterialStatus {
  aktif?: boolean | null;
  ukuran_maks?: number | null;
  sisa_kuota?: number | null;
  kuota_harian?: number | null;
  pembuatan?: DraftingJob | null;
}

export const ACCEPTED_TYPES = '.pdf,.docx,.doc,.xlsx,.csv,.txt,.jpg,.jpeg,.png,.webp';
export const COUNTS = [5, 10, 15, 20] as const;
export const DEFAULT_COUNT = 10;
export const MAX_FOCUS = 200;
export const POLL_MS = 5000;

export const isWaiting = (job: DraftingJob | null | undefined) => job?.status === 'antre' || job?.status === 'proses';

/** A finished job's drafts: an empty list when `hasil` is not a list. */
export const draftsOf = (job: DraftingJob) => (Array.isArray(job.hasil) ? job.hasil : []);

/** A draft as the question form's values, the way a saved question is edited. */
export const formFromDraft = (draft: Draft): QuestionFormValues =>
  formFromCard({ id: 0, ...draft, options: draft.options ?? [] });

/** The add-question record of a draft, its family emptied in a `hafalan` collection. */
export function draftRecord(draft: Draft, mode: StudyMode): QuestionRecord {
  return {
    stem: draft.stem ?? '',
    explanation: draft.explanation ?? '',
    difficulty: Number(draft.difficulty),
    family: mode === 'latihan' ? (draft.family ?? '') : '',
    options: (draft.options ?? []).map((option) => ({ body: option?.body ?? '', is_correct: option?.is_correct === true })),
  };
}

export const waitingTitle = (status: JobStatus) => (status === 'antre' ? 'Menunggu giliran AI…' : 'AI sedang menyusun soal…');

export const waitingLine = (job: DraftingJob) =>
  `“${job.nama_berkas ?? ''}”, ${job.jumlah_diminta ?? ''} soal. Biasanya 30 detik sampai 3 menit; halaman ini boleh ditinggal dan hasilnya tetap tersimpan.`;

export const reviewLine = (count: number, fileName: string) =>
  `${count} draf soal dari “${fileName}”. Periksa kebenaran kunci dan pembahasannya, hapus centang soal yang tidak dipakai, lalu simpan.`;

export const quotaLine = (left: number | null | undefined, perDay: number | null | undefined) =>
  `Sisa kuota: ${left ?? 0} dari ${perDay ?? 0} materi per 24 jam. Gunakan materi yang Anda berhak pakai.`;
