// The about, privacy and terms pages, loaded together on demand by the route table.
export { AboutPage } from './AboutPage';
export { PrivacyPage, TermsPage } from './LegalPages';
