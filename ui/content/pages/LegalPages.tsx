import { LAST_UPDATED, PRIVACY_SECTIONS, TERMS_SECTIONS } from './legalTexts';
import { ContentPage, Hero, NumberedSections } from './PageParts';

export function PrivacyPage() {
  return (
    <ContentPage breadcrumb={[{ label: 'Kebijakan Privasi', path: '/kebijakan-privasi' }]}>
      <Hero title="Kebijakan Privasi Lumra">
        <p className="muted">{LAST_UPDATED}</p>
      </Hero>
      <NumberedSections sections={PRIVACY_SECTIONS} />
    </ContentPage>
  );
}

export function TermsPage() {
  return (
    <ContentPage breadcrumb={[{ label: 'Syarat & Ketentuan', path: '/syarat-ketentuan' }]}>
      <Hero title="Syarat dan Ketentuan Layanan">
        <p className="muted">{LAST_UPDATED}</p>
      </Hero>
      <NumberedSections sections={TERMS_SECTIONS} />
    </ContentPage>
  );
}
