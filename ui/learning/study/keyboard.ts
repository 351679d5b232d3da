// Keys of a study session: the whole session can be done without a mouse.
import { visibleOptions, type StudyCard } from './cards';
import { LATIHAN } from './sessionStart';
import { INGAT, JAWABAN, optionsVisible, PILIHAN, type SessionView, type StudyActions } from './useStudySession';

/** The option a key picks: its letter (A–E) by the option's label, a digit (1–5) by its place on the card. */
export function optionForKey(card: StudyCard, key: string): number | null {
  const visible = visibleOptions(card);
  if (/^[1-5]$/.test(key)) return visible.find(({ index }) => index === Number(key) - 1)?.index ?? null;
  if (!/^[a-e]$/i.test(key)) return null;
  return visible.find(({ option }) => String(option.label ?? '').toUpperCase() === key.toUpperCase())?.index ?? null;
}

function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName) || target.isContentEditable;
}

/** Runs the action a key stands for in the current phase; true when the key was used. */
export function handleStudyKey(event: KeyboardEvent, view: SessionView, actions: StudyActions): boolean {
  if (event.ctrlKey || event.metaKey || event.altKey || isTyping(event.target)) return false;
  // A focused button or link answers Enter and Space itself.
  const onControl = event.target instanceof HTMLElement && event.target.closest('button, a') !== null;
  const key = event.key;
  const enter = key === 'Enter' && !onControl;
  if (view.actionError) return false;

  if (view.phase === INGAT && view.mode !== LATIHAN) {
    if (enter || (key === ' ' && !onControl)) return run(actions.reveal);
    if (key.toUpperCase() === 'P') return run(actions.showOptions);
  }
  if (view.phase === PILIHAN && optionsVisible(view)) {
    const index = optionForKey(view.cards[view.index], key);
    if (index !== null) return run(() => actions.chooseOption(index));
    if (enter && view.mode !== LATIHAN) return run(actions.reveal);
  }
  if (view.phase === JAWABAN && view.answer) {
    if (view.mode === LATIHAN && enter) return run(actions.advance);
    if (view.mode !== LATIHAN) {
      if (key.toUpperCase() === 'L') return run(() => actions.rate(0));
      if (key.toUpperCase() === 'I') return run(() => actions.rate(2));
    }
  }
  return false;
}

function run(action: () => void): boolean {
  action();
  return true;
}
