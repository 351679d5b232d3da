import { SafeContent } from '../../foundation/content/SafeContent';
import { visibleOptions, type StudyCard } from './cards';
import { JAWABAN, type SessionView } from './useStudySession';

interface Props {
  card: StudyCard;
  view: SessionView;
  locked: boolean;
  onChoose(index: number): void;
}

/** The card's options; once the answer is in, the correct one and a wrong choice are marked. */
export function OptionList({ card, view, locked, onChoose }: Props) {
  const answered = view.phase === JAWABAN;
  return (
    <div className="option-list" role="group" aria-label="Pilihan jawaban">
      {visibleOptions(card).map(({ option, index }) => {
        const correct = answered && view.answer !== null && Number(option.id) === view.answer.correctOptionId;
        const wrongChoice = answered && !correct && view.selected === index;
        const classes = ['option-card'];
        if (answered) classes.push(correct ? 'correct animate-pulse-soft' : wrongChoice ? 'incorrect' : 'dimmed disabled');
        else if (locked) classes.push('disabled');
        const label = String(option.label ?? '');
        return (
          <button
            key={index}
            type="button"
            className={classes.join(' ')}
            aria-disabled={answered || locked}
            aria-keyshortcuts={!answered && /^[A-E]$/i.test(label) ? `${label.toUpperCase()} ${index + 1}` : undefined}
            onClick={() => onChoose(index)}
          >
            <span className="option-text">
              {label}. <SafeContent as="span" content={option.body} />
            </span>
            {correct && <span className="option-verdict">Benar</span>}
            {wrongChoice && <span className="option-verdict">Salah</span>}
            {!answered && <kbd aria-hidden="true">{index + 1}</kbd>}
          </button>
        );
      })}
    </div>
  );
}
