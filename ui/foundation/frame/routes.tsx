// The route table.
import { lazy } from 'react';
import { Route } from 'react-router';
import { AccountPage } from '../account/AccountPage';
import { DeletionPendingPage } from '../account/DeletionPendingPage';
import { LoginPage } from '../signin/LoginPage';
import { RegisterPage } from '../signin/RegisterPage';
import { Welcome } from '../../learning/home/Welcome';
import { DesktopLayout } from './DesktopLayout';
import { HomeRoute } from './HomeRoute';
import { NotFoundPage } from './NotFoundPage';
import { RequireSignIn } from './RequireSignIn';

// Screens past the first one load on demand: their code (and the math typesetter most of them
// need) is not evaluated before the start page is up. The welcome page stays in the start path.
const loadDashboard = () => import('../../learning/home/Dashboard');
const Dashboard = lazy(() => loadDashboard().then((m) => ({ default: m.Dashboard })));
/** A restored session leads to the dashboard: its code can load while the account is read. */
export function preloadDashboard(): void {
  void loadDashboard();
}
const CatalogPage = lazy(() => import('../../learning/catalog/CatalogPage').then((m) => ({ default: m.CatalogPage })));
const SubjectPage = lazy(() => import('../../learning/subject/SubjectPage').then((m) => ({ default: m.SubjectPage })));
const StudySession = lazy(() => import('../../learning/study/StudySession').then((m) => ({ default: m.StudySession })));
const ArticleIndex = lazy(() => import('../../content/articles/ArticleIndexPage').then((m) => ({ default: m.ArticleIndexPage })));
const Collections = lazy(() => import('../../learning/collections/CollectionsPage').then((m) => ({ default: m.CollectionsPage })));
const Collection = lazy(() => import('../../learning/collections/CollectionPage').then((m) => ({ default: m.CollectionPage })));
const GuideArticle = lazy(() => import('../../content/articles/GuidePage').then((m) => ({ default: m.GuidePage })));

// The subject pages and the information pages are two content areas, each loaded as a whole.
const subjectPages = () => import('../../content/pages/subjectPages');
const PsikotesLanding = lazy(() => subjectPages().then((m) => ({ default: m.PsikotesLanding })));
const PsikotesTopicPage = lazy(() => subjectPages().then((m) => ({ default: m.PsikotesTopicPage })));
const JapaneseLanding = lazy(() => subjectPages().then((m) => ({ default: m.JapaneseLanding })));
const JapaneseLevelPage = lazy(() => subjectPages().then((m) => ({ default: m.JapaneseLevelPage })));
const EnglishLanding = lazy(() => subjectPages().then((m) => ({ default: m.EnglishLanding })));
const EnglishGrammarPage = lazy(() => subjectPages().then((m) => ({ default: m.EnglishGrammarPage })));
const MathLanding = lazy(() => subjectPages().then((m) => ({ default: m.MathLanding })));
const infoPages = () => import('../../content/pages/infoPages');
const AboutPage = lazy(() => infoPages().then((m) => ({ default: m.AboutPage })));
const PrivacyPage = lazy(() => infoPages().then((m) => ({ default: m.PrivacyPage })));
const TermsPage = lazy(() => infoPages().then((m) => ({ default: m.TermsPage })));
// The practice sets carry their forty questions each: a chunk of their own, read only there.
const PracticeSetArticle = lazy(() =>
  import('../../content/practice-sets/PracticeSetPage').then((m) => ({ default: m.PracticeSetPage })),
);

const Versus = lazy(() => import('../../learning/versus/VersusPage').then((m) => ({ default: m.VersusPage })));

export const appRoutes = (
  <Route path="/" element={<DesktopLayout />}>
    <Route path="login" element={<LoginPage />} />
    <Route path="register" element={<RegisterPage />} />
    <Route index element={<HomeRoute dashboard={<Dashboard />} welcome={<Welcome />} />} />
    <Route path="katalog" element={<CatalogPage />} />
    <Route path="settings" element={<RequireSignIn><AccountPage /></RequireSignIn>} />
    <Route path="account" element={<RequireSignIn><AccountPage /></RequireSignIn>} />
    <Route path="account/deletion-pending" element={<RequireSignIn><DeletionPendingPage /></RequireSignIn>} />
    <Route path="subjects/:id" element={<RequireSignIn><SubjectPage /></RequireSignIn>} />
    <Route path="study" element={<RequireSignIn><StudySession /></RequireSignIn>} />
    <Route path="soal-saya" element={<RequireSignIn><Collections /></RequireSignIn>} />
    <Route path="soal-saya/:id" element={<RequireSignIn><Collection /></RequireSignIn>} />
    <Route path="versus" element={<Versus />} />
    <Route path="versus/:code" element={<Versus />} />
    <Route path="psikotes" element={<PsikotesLanding />} />
    <Route path="psikotes/:cluster" element={<PsikotesTopicPage />} />
    <Route path="bahasa-jepang" element={<JapaneseLanding />} />
    <Route path="bahasa-jepang/:cluster" element={<JapaneseLevelPage />} />
    <Route path="bahasa-inggris" element={<EnglishLanding />} />
    <Route path="bahasa-inggris/grammar" element={<EnglishGrammarPage />} />
    <Route path="matematika" element={<MathLanding />} />
    <Route path="artikel" element={<ArticleIndex />} />
    <Route path="artikel/psikotes" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/spasial" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/panduan" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/spasial/:slug" element={<PracticeSetArticle />} />
    <Route path="artikel/psikotes/panduan/:slug" element={<GuideArticle />} />
    <Route path="tentang" element={<AboutPage />} />
    <Route path="kebijakan-privasi" element={<PrivacyPage />} />
    <Route path="syarat-ketentuan" element={<TermsPage />} />
    <Route path="*" element={<NotFoundPage />} />
  </Route>
);
