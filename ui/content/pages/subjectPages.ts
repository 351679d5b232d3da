// The subject landing and topic pages, loaded together on demand by the route table.
export { EnglishGrammarPage } from './EnglishGrammarPage';
export { EnglishLanding } from './EnglishLanding';
export { JapaneseLanding } from './JapaneseLanding';
export { JapaneseLevelPage } from './JapaneseLevelPage';
export { MathLanding } from './MathLanding';
export { PsikotesLanding } from './PsikotesLanding';
export { PsikotesTopicPage } from './PsikotesTopicPage';
