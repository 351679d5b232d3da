import { SafeContent } from '../../../foundation/content/SafeContent';
import { LETTERS } from '../collections';
import type { Draft } from './drafting';

interface Props {
  draft: Draft;
  position: number;
  ticked: boolean;
  saving: boolean;
  onTick: (ticked: boolean) => void;
  onEdit: () => void;
}

/** One draft under review: its tick, the question as it would be saved, and its edit button. */
export function DraftItem({ draft, position, ticked, saving, onTick, onEdit }: Props) {
  const label = `Simpan draf ${position}`;
  return (
    <li className="question-item draft-item panel">
      <label className="draft-tick">
        <input type="checkbox" checked={ticked} onChange={(event) => onTick(event.target.checked)} aria-label={label} />
        <span className="question-meta muted">
          {label}
          {draft.family ? ` · ${draft.family}` : ''} · kesulitan {draft.difficulty}
        </span>
      </label>
      <SafeContent className="soal-stem" content={draft.stem} />
      <ul className="question-choices">
        {(draft.options ?? []).map((option, index) => (
          <li key={index} className={option?.is_correct ? 'benar' : undefined}>
            <span className="option-label">{LETTERS[index] ?? ''}.</span> <SafeContent as="span" content={option?.body} />
            {option?.is_correct && <span className="correct-mark"> ✓ jawaban</span>}
          </li>
        ))}
      </ul>
      <div className="question-explanation">
        <strong>Pembahasan:</strong> <SafeContent as="span" content={draft.explanation} />
      </div>
      <div className="question-buttons">
        <button type="button" onClick={onEdit} disabled={saving}>Ubah draf</button>
      </div>
    </li>
  );
}
