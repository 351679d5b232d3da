import type { ReactNode } from 'react';
import { SafeContent } from '../../foundation/content/SafeContent';
import { offerState, type Card } from './collections';

/** One saved question as the collection page lists it, with its latest offer's status. */
export function QuestionItem({ card, position, children }: { card: Card; position: number; children: ReactNode }) {
  const offer = offerState(card.pengajuan);
  return (
    <li className="question-item panel">
      <p className="question-meta muted">
        Soal {position}
        {card.family ? ` · ${card.family}` : ''} · kesulitan {card.difficulty}
      </p>
      <SafeContent className="soal-stem" content={card.stem} />
      <ul className="question-choices">
        {(card.options ?? []).map((option, index) => (
          <li key={option.id ?? index} className={option.is_correct ? 'benar' : undefined}>
            <span className="option-label">{option.label}.</span> <SafeContent as="span" content={option.body} />
            {option.is_correct && <span className="correct-mark"> ✓ jawaban</span>}
          </li>
        ))}
      </ul>
      <div className="question-explanation">
        <strong>Pembahasan:</strong> <SafeContent as="span" content={card.explanation} />
      </div>
      {offer && (
        <p className={`offer-status tone-${offer.tone}`}>
          Pengajuan ke “{card.pengajuan?.topic_name ?? ''}”: {offer.text}
          {card.pengajuan?.note ? ` — ${card.pengajuan.note}` : ''}
        </p>
      )}
      {children}
    </li>
  );
}
